#pragma once

#include <istream>
#include <string>

#include "VirtualDevice.h"

namespace vdev {

// A memory file holds a few kilobytes; one far larger is not one.
constexpr size_t MEMORY_FILE_LIMIT = 1 << 20;

// Reads a memory file (format in README.md) over `state`: what the file does not name stays as
// it was. Nothing is changed unless the whole file is valid; otherwise `error` names the line and
// the fault, quoting at most the start of the line.
bool readMemory(std::istream& in, StoredState& state, std::string& error);
// The same from a file, read as the editor reads sequence files: a regular file only (a pipe or a
// device is refused without waiting), and at most MEMORY_FILE_LIMIT bytes.
bool readMemoryFile(const std::string& path, StoredState& state, std::string& error);

// The same into the device's slots, active count and play state.
bool loadMemory(std::istream& in, VirtualDevice& device, std::string& error);
bool loadMemoryFile(const std::string& path, VirtualDevice& device, std::string& error);

// The whole stored state as a memory file that readMemory reads back unchanged.
std::string formatMemory(const StoredState& state);

} // namespace vdev
