// The live preview while painting: each press on a colour cell stores the colour, sends the
// current slot to the light and repaints the grid. Against the virtual device with no latency,
// the figure is the editor's own time per edit.

#include "GridGeometry.h"
#include "Sequencetable.h"
#include "Unit1.h"
#include "VirtualDevice.h"

#include "QtBench.h"
#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

void LivePreviewWhilePainting(benchmark::State& state) {
    vdev::setDeviceCount(1);
    sequenceTable = SequenceTable();
    TForm1 form;
    Form1 = &form;
    form.show();
    QApplication::processEvents();
    form.Button1Click();
    if (!form.device.connected) {
        state.SkipWithError("no virtual device");
        return;
    }
    const GridBox cell = rowBox(0, 3);
    const int x = (cell.left + cell.right) / 2;
    const int y = (cell.top + cell.bottom) / 2;
    ShiftState press;
    press.left = true;
    for (auto _ : state) {
        form.PaintBox1MouseDown(press, x, y);
        form.PaintBox1MouseUp();
        vdev::virtualDevice().clearReceived();
    }
    Form1 = nullptr;
}
BENCHMARK(LivePreviewWhilePainting)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly();

} // namespace

int main(int argc, char** argv) {
    return runQtBenchmarks(argc, argv);
}
