// A full repaint of the busiest grid against one draw of a ready image of the same size: the
// repaint has to keep up with a 1000 Hz mouse, so its median should stay within 0.5 ms and within
// 20 times the image draw.

#include "EditorFont.h"
#include "GridGeometry.h"
#include "GridPainter.h"
#include "Sequencetable.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>

namespace {

// Every cell gets a colour and is selected, and hold and fade differ from slot to slot, so the
// painter has the most to draw; each channel stays within 0..15 through % 16.
SequenceTable worstCaseTable() {
    SequenceTable table;
    for (unsigned slot = 0; slot < SLOT_COUNT; ++slot) {
        for (unsigned cell = 0; cell < CELL_COUNT; ++cell) {
            table.setColor(slot, cell, uint8_t((slot + cell) % 16), uint8_t((slot * 3) % 16),
                           uint8_t((cell * 5 + slot) % 16));
            table.selectCell(slot, cell);
        }
        table.setHold(slot, uint8_t(slot % 16));
        table.setFade(slot, uint8_t((slot * 7) % 16));
    }
    table.setActiveSlots(int(SLOT_COUNT));
    return table;
}

QImage gridImage() {
    // Both benchmarks use images of this one size and format, so the prepared-image draw is a
    // like-for-like baseline for the repaint.
    return QImage(GRID_WIDTH, GRID_HEIGHT, QImage::Format_ARGB32_Premultiplied);
}

void FullGridRepaint(benchmark::State& state) {
    const SequenceTable table = worstCaseTable();
    GridPainter gridPainter(editorFont());
    QImage target = gridImage();
    for (auto _ : state) {
        // A new painter is made and ended in each iteration, so the timed work includes setting up
        // and finishing the painter, as a real repaint does.
        QPainter painter(&target);
        gridPainter.paint(painter, table, 37);
        painter.end();
        benchmark::DoNotOptimize(target.constBits());
    }
}

void PreparedImageDraw(benchmark::State& state) {
    const SequenceTable table = worstCaseTable();
    QImage prepared = gridImage();
    {
        GridPainter gridPainter(editorFont());
        QPainter painter(&prepared);
        gridPainter.paint(painter, table, 37);
    }
    QImage target = gridImage();
    for (auto _ : state) {
        QPainter painter(&target);
        painter.drawImage(0, 0, prepared);
        painter.end();
        benchmark::DoNotOptimize(target.constBits());
    }
}

BENCHMARK(FullGridRepaint)->Unit(benchmark::kMicrosecond)->Repetitions(15)->ReportAggregatesOnly();
BENCHMARK(PreparedImageDraw)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly();

// Prints the usual table and keeps the medians for the summary.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    // Holds the median real time in nanoseconds, keyed by function name; it is only filled from
    // median aggregates, which Repetitions with ReportAggregatesOnly produce.
    std::map<std::string, double> medianNs;

    void ReportRuns(const std::vector<Run>& runs) override {
        // Microsecond times are scaled by 1e3, so a median of 420 us is stored as 420000 ns; other
        // units are stored as they are.
        for (const Run& run : runs)
            if (run.aggregate_name == "median")
                medianNs[run.run_name.function_name] =
                    run.GetAdjustedRealTime() *
                    (run.time_unit == benchmark::kMicrosecond ? 1e3 : 1.0);
        // Passing the runs on keeps the usual console table.
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv) {
    // Offscreen unless another platform is set, so the benchmark needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application has to exist before any benchmark builds the editor font or paints.
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto repaint = reporter.medianNs.find("FullGridRepaint");
    const auto image = reporter.medianNs.find("PreparedImageDraw");
    // If either median is missing, for example because a filter left one benchmark out, no summary
    // prints.
    if (repaint == reporter.medianNs.end() || image == reporter.medianNs.end())
        return 0;
    // For example, 400000 ns over 25000 ns gives 16, which meets the goal of 20.
    const double ratio = repaint->second / image->second;
    std::printf("\nfull repaint median %.1f us, image draw median %.1f us, ratio %.1f\n",
                repaint->second / 1e3, image->second / 1e3, ratio);
    std::printf("goal: repaint <= 500 us: %s; ratio <= 20: %s\n",
                repaint->second <= 500e3 ? "met" : "MISSED", ratio <= 20 ? "met" : "MISSED");
    // The exit code stays 0 even when a goal is missed; the result is only printed.
    return 0;
}
