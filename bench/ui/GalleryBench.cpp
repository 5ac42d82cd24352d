// The show gallery with every show of the program: it should show its first rows within 300 ms
// of the menu click, and playing take under 5% of one core, none while hidden.

#include "ClockSinceStart.h"
#include "PreviewWindow.h"
#include "ShowGalleryWindow.h"

#include "QtBench.h"
#include <QListWidget>

#include <benchmark/benchmark.h>

namespace {

std::unique_ptr<ShowGalleryWindow> openGallery() {
    auto window = std::make_unique<ShowGalleryWindow>(readGallery(), millisecondsSinceStart,
                                                      [](const SequenceTable&) {});
    window->show();
    window->list()->viewport()->repaint(); // the first rows drawn, not only scheduled
    return window;
}

// What the menu click does: read the index and the shows, build the rows, show and draw them.
void GalleryFirstRows(benchmark::State& state) {
    int rows = 0;
    for (auto _ : state) {
        const auto window = openGallery();
        rows = window->rowCount();
    }
    state.counters["shows"] = rows;
}
BENCHMARK(GalleryFirstRows)->Unit(benchmark::kMillisecond)->UseRealTime();

// Arg 1: shown and playing; 0: hidden after showing.
void GalleryCoreShare(benchmark::State& state) {
    const auto window = openGallery();
    if (state.range(0) == 0)
        window->hide();
    double share = 0;
    for (auto _ : state) {
        share = coreShareOfEventLoop(4);
    }
    state.counters["core_percent"] = share * 100;
}
BENCHMARK(GalleryCoreShare)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    return runQtBenchmarks(argc, argv, [] { useGalleryFolder(LUMASTRAND_GALLERY); });
}
