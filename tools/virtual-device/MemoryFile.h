#pragma once

#include <istream>
#include <string>

#include "VirtualDevice.h"

namespace vdev {

// Reads a memory file (format in README.md) into the device's slots and active count. Nothing is
// changed unless the whole file is valid; otherwise `error` names the line and the fault.
bool loadMemory(std::istream& in, VirtualDevice& device, std::string& error);
bool loadMemoryFile(const std::string& path, VirtualDevice& device, std::string& error);

// The whole stored state as a memory file that loadMemory reads back unchanged.
std::string formatMemory(const StoredState& state);

} // namespace vdev
