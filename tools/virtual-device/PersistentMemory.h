#pragma once

#include <string>

#include "VirtualDevice.h"

namespace vdev {

// Where a virtual light keeps its memory between runs: $XDG_STATE_HOME/lumastrand/memory.txt,
// else ~/.local/state/lumastrand/memory.txt. Empty when neither folder can be named.
std::string keptMemoryPath();

// Replaces the file as the editor saves sequences, so that a crash never leaves half a memory
// behind. Creates the missing folders.
bool saveMemoryFileAtomically(const std::string& path, const StoredState& state,
                              std::string& error);

// A virtual light's start-up: the memory comes from `startFile` when given (over the power-on
// memory), else from the kept file when there is one, else it is the default memory; from then on
// every change of the stored state is written to the kept file. Problems are reported on standard
// error.
void keepMemory(VirtualDevice& device, const char* startFile, const std::string& keptPath);

} // namespace vdev
