#pragma once

#include <string>
#include <vector>

// Runs a program to its end with extra environment variables and returns its exit code (-1 when
// it could not run) and what it printed on standard output.
struct ChildResult {
    int exitCode = -1;
    std::string output;
};
ChildResult runChild(const std::vector<std::string>& arguments,
                     const std::vector<std::string>& environment);
