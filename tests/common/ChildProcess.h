#pragma once

#include <chrono>
#include <filesystem>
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

// The environment of a program run with the preloaded virtual device `library` (an editor, the
// tool): its runtime and state folders, and the memory file it starts with (none: the memory
// the state folder keeps). ASan's link-order check is off, as the library comes first.
std::vector<std::string> preloadedEnvironment(const std::string& library,
                                              const std::filesystem::path& runtime,
                                              const std::filesystem::path& state,
                                              const std::string& memoryFile = "");
