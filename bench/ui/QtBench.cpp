/*
 * Gives the editor's benchmarks a shared frame: a QApplication, offscreen by default, and the
 * process's CPU time measured while an event loop runs alone.
 */
#include "QtBench.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <ctime>

double coreShareOfEventLoop(int seconds) {
    const std::clock_t cpuBefore = std::clock();
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    // Process CPU seconds over wall seconds; for example, 0.2 s of CPU in 4 s gives 0.05, or 5%.
    return double(std::clock() - cpuBefore) / CLOCKS_PER_SEC / seconds;
}

int runQtBenchmarks(int argc, char** argv, const std::function<void()>& prepare) {
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (prepare)
        prepare();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
