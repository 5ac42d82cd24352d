#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "VirtualDevice.h"

// A light running in another process, which the hidapi functions serve instead of the simulated
// bus when it is there. Only the preloaded library sets one up; tests that link the static
// library never reach a light the user runs.
namespace vdev {

// One opened handle on the light.
class RemoteHandle {
public:
    virtual ~RemoteHandle() = default;
    virtual Transfer write(const uint8_t* data, size_t length) = 0;
    virtual Transfer read(uint8_t* dest, size_t length, int timeoutMs) = 0;
};

struct RemoteLight {
    // Asked at every enumeration: no value when the simulated bus should serve, else whether
    // the light is plugged in.
    std::function<std::optional<bool>()> plugged;
    // Null with `failure` filled when the light cannot be opened.
    std::function<std::unique_ptr<RemoteHandle>(Transfer& failure)> open;
};

// An empty RemoteLight goes back to the simulated bus.
void setRemoteLight(RemoteLight light);

} // namespace vdev
