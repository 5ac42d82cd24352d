#pragma once

#include <optional>
#include <string>

// The two options every program answers: --help and --version. The editor takes no others; its
// first argument, when it is none of them, names a file to open.

// What to print on standard output before exiting with 0 when the arguments hold --help or
// --version (the first of them counts); nothing otherwise, and the editor starts.
std::optional<std::string> standardOptionAnswer(int argc, const char* const* argv);
