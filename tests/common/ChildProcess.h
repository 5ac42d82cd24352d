#pragma once

#include <chrono>
#include <string>
#include <vector>

// A program run to its end with extra environment variables: its exit code (-1 when it could not
// run, was killed, or did not end within `timeout` and was killed then), what it printed on
// standard output and standard error, and how long it took.
struct ChildResult {
    int exitCode = -1;
    std::string output;
    std::string errorOutput;
    int elapsedMs = 0;
};
ChildResult runChild(const std::vector<std::string>& arguments,
                     const std::vector<std::string>& environment,
                     std::chrono::milliseconds timeout = std::chrono::minutes(1));
