#pragma once

#include <memory>
#include <string>

#include "KeptMemory.h"
#include "VirtualDevice.h"

namespace vdev {

// Where a virtual light keeps its memory between runs: $XDG_STATE_HOME/lumastrand/memory.txt,
// else ~/.local/state/lumastrand/memory.txt. Empty when neither folder can be named.
std::string keptMemoryPath();

// A virtual light's start-up: the device serves the memory kept at `keptPath`, shared with every
// other process that serves it (the default memory while none is kept). A valid `startFile`
// (over the power-on memory) replaces the kept memory from the first request on; an invalid one
// is reported and left out. Problems are reported on standard error. The keeper it returns is
// the device's too; nothing when `keptPath` is empty and the memory is not kept.
std::shared_ptr<KeptMemory> keepMemory(VirtualDevice& device, const char* startFile,
                                       const std::string& keptPath);

} // namespace vdev
