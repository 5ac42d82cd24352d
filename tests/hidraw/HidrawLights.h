#pragma once

#include <memory>
#include <string>
#include <vector>

#include "VirtualDevice.h"

// Lights that the system's hidapi (its hidraw back end) lists, opens and drives, with no root and
// no kernel module: a umockdev testbed with one simulated /dev/hidrawN per light. Each node's
// reads, writes and ioctls are answered here, by the simulated device's model of the light, so
// the real library's udev listing, open, ioctls, write, poll and read all run. The process must
// run under LD_PRELOAD=libumockdev-preload.so.0 (see HidrawTestMain.cpp).
//
// Every handle on one node shares its pty, so unlike hidraw the handles of one light share one
// queue of replies: two programs on one light are tested on the simulated bus instead.
class HidrawLights {
public:
    // Empty when lights can be made here, else why not.
    static std::string unavailableReason();

    // Lights 0..count-1 at /dev/hidraw0.., each at power-on.
    explicit HidrawLights(unsigned count = 1);
    ~HidrawLights();
    HidrawLights(const HidrawLights&) = delete;
    HidrawLights& operator=(const HidrawLights&) = delete;

    static std::string path(unsigned index);
    // The model behind light `index`: its memory, the requests it received, its faults. A light
    // whose model fails a write with ENODEV (FaultMode::vanish) is unplugged at that moment.
    vdev::VirtualDevice& light(unsigned index);

    // Unplugs the light as the kernel does: readers see the node hang up and it is no longer
    // listed.
    void unplug(unsigned index);

    struct Node;

private:
    struct Testbed;
    std::unique_ptr<Testbed> testbed;
    std::vector<std::unique_ptr<Node>> nodes;
};
