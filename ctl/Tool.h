#pragma once

#include "Commands.h"

#include <string>
#include <vector>

// The whole program apart from its console: parses `arguments` (without the program name),
// runs the command and returns the exit status. The transport's own lines go to console.err
// with --verbose only.
int runTool(const std::vector<std::string>& arguments, Console& console);
