// The Generate Pattern window following a change of a parameter, with the preview window open
// too: the result redone, flash-checked and shown on the lamps, which are then painted. Within
// one frame (16 ms) the user sees the change on the next frame.

#include "GeneratorWindow.h"
#include "LampRow.h"
#include "PreviewWindow.h"
#include "Sequencetable.h"
#include "Unit1.h"

#include "QtBench.h"
#include <QApplication>
#include <QSpinBox>

#include <benchmark/benchmark.h>

namespace {

void LampsFollowAParameter(benchmark::State& state) {
    sequenceTable = SequenceTable();
    sequenceTable.setActiveSlots(int32_t(SLOT_COUNT));
    TForm1 form;
    Form1 = &form;
    form.show();
    form.PreviewSequence1Click();
    form.GeneratePattern1Click();
    GeneratorWindow* window = form.generatorWindow;
    window->chooseGenerator("rainbow");
    window->slotCountBox()->setValue(int(SLOT_COUNT));
    QApplication::processEvents();
    auto* brightness = qobject_cast<QSpinBox*>(window->parameterField("brightness"));
    int value = 1;
    for (auto _ : state) {
        value = value % 15 + 1;
        brightness->setValue(value);
        window->lampRow()->repaint();
    }
    Form1 = nullptr;
}
BENCHMARK(LampsFollowAParameter)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

} // namespace

int main(int argc, char** argv) {
    return runQtBenchmarks(argc, argv);
}
