#pragma once

#include <functional>

// What the editor's benchmarks share: a QApplication around the benchmarks, and the share of a
// core that the program takes while its event loop runs.

// The share of one core (0..1 and more) the process used while its event loop ran `seconds`.
double coreShareOfEventLoop(int seconds);

// Runs the benchmarks named on the command line under a QApplication, offscreen unless
// QT_QPA_PLATFORM names another platform; `prepare` runs once the application exists.
int runQtBenchmarks(int argc, char** argv, const std::function<void()>& prepare = nullptr);
