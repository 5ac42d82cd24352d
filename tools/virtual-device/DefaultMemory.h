#pragma once

#include "VirtualDevice.h"

namespace vdev {

// What a virtual light holds before anything was uploaded to it: a rainbow that runs along the
// LEDs over 12 slots, with a few longer holds and slower fades, playing.
StoredState defaultMemory();

// Puts the slots, count and play state into the device.
void applyStoredState(VirtualDevice& device, const StoredState& state);

} // namespace vdev
