#pragma once

#include <string>
#include <vector>

// What the program needs to know of its console, the only system-specific part of the tool.

bool standardErrorIsTerminal();
// Standard input and output pass the file's bytes unchanged (no CR added or taken away before
// LF on Windows).
void setBinaryStandardStreams();
// The arguments after the program name, in UTF-8. Windows hands argv over in the ANSI code page,
// which loses any character outside it, so there they come from the wide command line.
std::vector<std::string> commandLineArguments(int argc, char** argv);
