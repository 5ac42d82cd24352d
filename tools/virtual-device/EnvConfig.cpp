// Only in the preloaded library: sets the simulated bus up from LUMASTRAND_VDEV_* variables
// when the library is loaded, before the editor's first hidapi call.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "LightForwarding.h"
#include "PersistentMemory.h"
#include "VirtualDevice.h"

namespace {

void warn(const std::string& message) {
    std::fprintf(stderr, "virtual device: %s\n", message.c_str());
}

const char* variable(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

bool parseNumber(const std::string& text, int& value) {
    try {
        size_t used = 0;
        value = std::stoi(text, &used);
        return used == text.size() && value >= 0;
    } catch (...) {
        return false;
    }
}

// "<mode>" or "<mode>:<count>", mode as the FaultMode names.
bool parseFault(const std::string& text, vdev::FaultMode& mode, int& count) {
    const size_t colon = text.find(':');
    const std::string name = text.substr(0, colon);
    count = 0;
    if (colon != std::string::npos && !parseNumber(text.substr(colon + 1), count))
        return false;
    const std::pair<const char*, vdev::FaultMode> modes[] = {
        {"none", vdev::FaultMode::none},
        {"noReply", vdev::FaultMode::noReply},
        {"lateReply", vdev::FaultMode::lateReply},
        {"shortReply", vdev::FaultMode::shortReply},
        {"junkReply", vdev::FaultMode::junkReply},
        {"vanish", vdev::FaultMode::vanish},
        {"forgetSlot", vdev::FaultMode::forgetSlot},
    };
    for (const auto& [modeName, value] : modes) {
        if (name == modeName) {
            mode = value;
            return true;
        }
    }
    return false;
}

// The device is never destroyed, so what still waits for the disk is synced at exit.
std::shared_ptr<vdev::KeptMemory>& keptMemory() {
    static auto* kept = new std::shared_ptr<vdev::KeptMemory>;
    return *kept;
}

void syncAtExit() {
    if (keptMemory())
        keptMemory()->flush();
}

__attribute__((constructor)) void configureFromEnvironment() {
    int number = 0;
    if (const char* devices = variable("LUMASTRAND_VDEV_DEVICES")) {
        if (parseNumber(devices, number))
            vdev::setDeviceCount(unsigned(number));
        else
            warn("LUMASTRAND_VDEV_DEVICES: expected a number of devices");
    }
    vdev::VirtualDevice& device = vdev::virtualDevice();

    // A running lumastrand-virtual-light takes the simulated device's place.
    vdev::forwardToLight();
    // Like a real light, the memory outlives the editor: it is kept under the user's state folder.
    keptMemory() =
        vdev::keepMemory(device, variable("LUMASTRAND_VDEV_MEMORY"), vdev::keptMemoryPath());
    std::atexit(syncAtExit);
    if (const char* latency = variable("LUMASTRAND_VDEV_LATENCY_MS")) {
        if (parseNumber(latency, number))
            device.setLatency(std::chrono::milliseconds(number));
        else
            warn("LUMASTRAND_VDEV_LATENCY_MS: expected milliseconds");
    }
    if (const char* fault = variable("LUMASTRAND_VDEV_FAULT")) {
        vdev::FaultMode mode;
        if (parseFault(fault, mode, number))
            device.setFault(mode, number);
        else
            warn("LUMASTRAND_VDEV_FAULT: expected none, noReply, lateReply, shortReply[:N], "
                 "junkReply, vanish[:N] or forgetSlot:N");
    }
    if (const char* logPath = variable("LUMASTRAND_VDEV_LOG")) {
        // Left open for the life of the process, like the device it records.
        std::FILE* log = std::string(logPath) == "-" ? stderr : std::fopen(logPath, "w");
        if (log)
            device.setLog(log);
        else
            warn(std::string(logPath) + ": cannot open the log file");
    }
}

} // namespace
