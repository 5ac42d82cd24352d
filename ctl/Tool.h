#pragma once

#include "Commands.h"

#include <string>
#include <vector>

// The whole program apart from its console: parses `arguments` (without the program name),
// runs the command and returns the exit status. The transport's error lines go to console.err.
int runTool(const std::vector<std::string>& arguments, Console& console);

// The usage text that --help prints and wrong usage follows with.
extern const char* const USAGE_TEXT;
