// Show codes of a full random sequence, the longest kind: encoding or decoding one should take
// under 100 µs.

#include "ShowCode.h"

#include <benchmark/benchmark.h>
#include <random>

namespace {

// The fixed seed 1 builds the same table on every run, so timings and the character count compare
// across runs.
SequenceTable randomTable() {
    std::mt19937 random(1);
    std::uniform_int_distribution<int> nibble(0, 15);
    SequenceTable table;
    for (unsigned slot = 0; slot < SLOT_COUNT; ++slot) {
        for (unsigned led = 0; led < CELL_COUNT; ++led)
            table.setColor(slot, led, uint8_t(nibble(random)), uint8_t(nibble(random)),
                           uint8_t(nibble(random)));
        table.setHold(slot, uint8_t(nibble(random)));
        table.setFade(slot, uint8_t(nibble(random)));
    }
    table.setActiveSlots(int(SLOT_COUNT));
    return table;
}

void EncodeRandomShow(benchmark::State& state) {
    const SequenceTable table = randomTable();
    size_t length = 0;
    for (auto _ : state) {
        // The size is read so the encoded string is used and the call cannot be dropped.
        length = encodeShowCode(table).size();
        benchmark::DoNotOptimize(length);
    }
    // This is the last iteration's length; every iteration encodes the same table, so any one
    // gives the figure.
    state.counters["characters"] = double(length);
}
BENCHMARK(EncodeRandomShow)->Unit(benchmark::kMicrosecond);

void DecodeRandomShow(benchmark::State& state) {
    // The code is encoded once, before the loop, so only decoding is timed.
    const std::string code = encodeShowCode(randomTable());
    for (auto _ : state)
        benchmark::DoNotOptimize(decodeShowCode(code));
}
BENCHMARK(DecodeRandomShow)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
