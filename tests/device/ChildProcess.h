#pragma once

#include <string>
#include <vector>

// Runs a program to its end with extra environment variables and returns its exit code (-1 when
// it could not run, or was killed: one that hangs is ended after a minute) and what it printed on
// standard output and standard error.
struct ChildResult {
    int exitCode = -1;
    std::string output;
    std::string errorOutput;
};
ChildResult runChild(const std::vector<std::string>& arguments,
                     const std::vector<std::string>& environment);
