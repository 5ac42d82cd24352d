/*
 * Picks the file where the memory is kept and sets a device up from it. A start file is read over
 * the device's power-on state. Without a kept path, the result is applied once and nothing is
 * kept. Otherwise KeptMemory receives it to replace the kept memory, and the device is given that
 * keeper.
 */
#include "PersistentMemory.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "DefaultMemory.h"
#include "MemoryFile.h"

namespace vdev {
namespace {

void warn(const std::string& message) {
    std::fprintf(stderr, "virtual device: %s\n", message.c_str());
}

} // namespace

std::string keptMemoryPath() {
    const char* state = std::getenv("XDG_STATE_HOME");
    // Only an absolute XDG_STATE_HOME is used; a relative or empty one falls back to HOME, and
    // without an absolute HOME the path is empty.
    if (state && *state == '/')
        return std::string(state) + "/lumastrand/memory.txt";
    const char* home = std::getenv("HOME");
    if (home && *home == '/')
        return std::string(home) + "/.local/state/lumastrand/memory.txt";
    return {};
}

std::shared_ptr<KeptMemory> keepMemory(VirtualDevice& device, const char* startFile,
                                       const std::string& keptPath) {
    std::optional<StoredState> start;
    if (startFile) {
        // As documented for LUMASTRAND_VDEV_MEMORY: slots it does not name stay at power-on.
        StoredState state = device.storedState();
        std::string error;
        // A start file that fails to read is only warned about; start stays empty, and the kept or
        // power-on memory is used instead.
        if (readMemoryFile(startFile, state, error))
            start = state;
        else
            warn(std::string(startFile) + ": " + error + "; left out");
    }
    if (keptPath.empty()) {
        warn("neither XDG_STATE_HOME nor HOME is set; the memory is not kept");
        if (start)
            applyStoredState(device, *start);
        return nullptr;
    }
    auto kept = std::make_shared<KeptMemory>(keptPath, start);
    // The device starts from the start file when one was read, and otherwise from the kept file or
    // the default memory.
    applyStoredState(device, start ? *start : kept->current());
    device.keepStoredState(kept);
    return kept;
}

} // namespace vdev
