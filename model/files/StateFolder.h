#pragma once

#include <filesystem>

// Where the programs keep what they write for the user between runs: $XDG_STATE_HOME/lumastrand
// (~/.local/state/lumastrand without it), or %LOCALAPPDATA%\LumaStrand on Windows. Empty when the
// system names no such folder (no home folder).
std::filesystem::path stateFolder();
