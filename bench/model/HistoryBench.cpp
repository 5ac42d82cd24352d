// The undo history at its limit of 10,000 steps, each of the largest kind (every slot changed, as
// New, Open and Download may, with a long file name): one undo or redo should stay within 1 ms,
// and the whole history within 16 MB of heap.

#include "SequenceHistory.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// Every slot of the table differs from the step before's.
void changeEverySlot(SequenceTable& table, unsigned step) {
    for (unsigned slot = 0; slot < SLOT_COUNT; ++slot) {
        for (unsigned cell = 0; cell < CELL_COUNT; ++cell)
            table.setColor(slot, cell, uint8_t((step + slot) % 16), uint8_t((step + cell) % 16),
                           uint8_t((step * 3 + slot + cell) % 16));
        table.setHold(slot, uint8_t((step + slot) % 16));
        table.setFade(slot, uint8_t((step * 7) % 16));
    }
    table.setActiveSlots(int32_t(1 + step % SLOT_COUNT));
}

std::string longFileName(unsigned step) {
    return "/home/someone/Documents/light shows/a rather long folder name for shows/show number " +
           std::to_string(step) + " with a long descriptive name.lsSeq";
}

std::unique_ptr<SequenceHistory> fullHistory(SequenceTable& table, std::string& fileName) {
    auto history = std::make_unique<SequenceHistory>();
    for (unsigned step = 0; step < SequenceHistory::DEFAULT_LIMIT; ++step) {
        const SequenceTable before = table;
        const std::string nameBefore = fileName;
        changeEverySlot(table, step + 1);
        fileName = longFileName(step + 1);
        history->record("Download", before, table, nameBefore, fileName, int(step % SLOT_COUNT));
    }
    return history;
}

void UndoOrRedoOfTheLargestStep(benchmark::State& state) {
    SequenceTable table;
    std::string fileName;
    const auto history = fullHistory(table, fileName);
    bool undo = true;
    for (auto _ : state) {
        benchmark::DoNotOptimize(undo ? history->undo(table, fileName)
                                      : history->redo(table, fileName));
        undo = !undo;
    }
}
BENCHMARK(UndoOrRedoOfTheLargestStep)->Unit(benchmark::kMicrosecond);

// The heap that a full history of the largest steps holds, as the allocator counts it.
void FullHistoryMemory(benchmark::State& state) {
#if defined(__GLIBC__)
    for (auto _ : state) {
        SequenceTable table;
        std::string fileName;
        const size_t before = mallinfo2().uordblks;
        const auto history = fullHistory(table, fileName);
        const size_t used = mallinfo2().uordblks - before;
        state.counters["MB"] = double(used) / (1024.0 * 1024.0);
        state.counters["steps"] = double(history->size());
    }
#else
    state.SkipWithError("counts the heap through glibc's mallinfo2");
#endif
}
BENCHMARK(FullHistoryMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
