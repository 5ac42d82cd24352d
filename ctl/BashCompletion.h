#pragma once

#include <string>

// The bash completion script for lumastrandctl, made from the command and option tables; the
// build writes it and installs it.
std::string bashCompletionScript();
