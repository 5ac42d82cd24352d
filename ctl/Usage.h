#pragma once

#include <string>

// What --help prints, made from the command, option and exit status tables.
std::string usageText();
