#include "PersistentMemory.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "AtomicFile.h"
#include "DefaultMemory.h"
#include "MemoryFile.h"

namespace vdev {
namespace {

void warn(const std::string& message) {
    std::fprintf(stderr, "virtual device: %s\n", message.c_str());
}

bool makeFolders(const std::string& path) {
    for (size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1))
        if (::mkdir(path.substr(0, slash).c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    return ::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

} // namespace

std::string keptMemoryPath() {
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state && *state == '/')
        return std::string(state) + "/lumastrand/memory.txt";
    const char* home = std::getenv("HOME");
    if (home && *home == '/')
        return std::string(home) + "/.local/state/lumastrand/memory.txt";
    return {};
}

bool saveMemoryFileAtomically(const std::string& path, const StoredState& state,
                              std::string& error) {
    const size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0 && !makeFolders(path.substr(0, slash))) {
        error = std::string("cannot create its folder: ") + std::strerror(errno);
        return false;
    }
    if (!writeFileAtomically(path, formatMemory(state))) {
        error = "cannot write the file";
        return false;
    }
    return true;
}

void keepMemory(VirtualDevice& device, const char* startFile, const std::string& keptPath) {
    std::string error;
    if (startFile) {
        // As documented for LUMASTRAND_VDEV_MEMORY: slots it does not name stay at power-on.
        if (!loadMemoryFile(startFile, device, error))
            warn(std::string(startFile) + ": " + error + "; starting with power-on memory");
    } else if (!keptPath.empty() && ::access(keptPath.c_str(), F_OK) == 0) {
        applyStoredState(device, defaultMemory());
        if (!loadMemoryFile(keptPath, device, error))
            warn(keptPath + ": " + error + "; starting with the default memory");
    } else {
        applyStoredState(device, defaultMemory());
    }
    if (keptPath.empty()) {
        warn("neither XDG_STATE_HOME nor HOME is set; the memory is not kept");
        return;
    }
    device.onStoredStateChanged([keptPath](const StoredState& state) {
        std::string saveError;
        if (!saveMemoryFileAtomically(keptPath, state, saveError))
            warn(keptPath + ": " + saveError);
    });
}

} // namespace vdev
