// The preview window playing a 76-slot show with 1-second fades and holds, at 1x and 60x, for a
// few seconds of wall time: the share of one core it takes should stay under 5%.

#include "ClockSinceStart.h"
#include "PreviewWindow.h"
#include "Sequencetable.h"

#include "QtBench.h"
#include <QTimer>

#include <benchmark/benchmark.h>

namespace {

SequenceTable fullTable() {
    SequenceTable table;
    for (unsigned slot = 0; slot < SLOT_COUNT; ++slot) {
        for (unsigned led = 0; led < CELL_COUNT; ++led)
            table.setColor(slot, led, uint8_t((slot * 5 + led) % 16), uint8_t((slot * 3) % 16),
                           uint8_t((led * 7 + slot) % 16));
        table.setHold(slot, 4);
        table.setFade(slot, 4);
    }
    table.setActiveSlots(int(SLOT_COUNT));
    return table;
}

void PreviewPlaying(benchmark::State& state) {
    const SequenceTable table = fullTable();
    PreviewWindow preview(table, millisecondsSinceStart);
    preview.show();
    preview.setSpeed(int(state.range(0)));
    preview.startAt(0);
    double share = 0;
    int wakes = 0;
    QObject::connect(&preview.frameTimer(), &QTimer::timeout, [&] { ++wakes; });
    for (auto _ : state) {
        share = coreShareOfEventLoop(4);
    }
    state.counters["core_percent"] = share * 100;
    state.counters["wakes_per_second"] = wakes / 4.0;
}
BENCHMARK(PreviewPlaying)->Arg(1)->Arg(60)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    return runQtBenchmarks(argc, argv);
}
