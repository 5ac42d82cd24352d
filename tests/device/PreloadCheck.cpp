// Run with the virtual device preloaded over the system's hidapi, as ./run.sh --virtual-device
// does for the editor: the device layer must find the simulated device and its memory file.
#include <cstdio>

#include "Lumastrand.h"

int main() {
    LumaStrand device;
    if (device.connect() != 1) {
        std::puts("no device found: the virtual device is not preloaded");
        return 1;
    }
    int count = 0;
    SlotData slot{};
    const CommandResult countResult = device.readSlotCount(count);
    const CommandResult slotResult = device.readSlot(2, slot);
    // The memory file gives count 9 and slot 2 = LED 0 red 15, hold 3, fade 5.
    if (!countResult.complete() || count != 9 || !slotResult.complete() || slot[0] != 15 ||
        slot[1] != 0 || slot[24] != 3 || slot[25] != 5) {
        std::printf("unexpected memory: count %d (%d), slot 2 red %d hold %d fade %d (%d)\n", count,
                    countResult.replyBytes, slot[0], slot[24], slot[25], slotResult.replyBytes);
        return 1;
    }
    std::puts("virtual device preloaded");
    return 0;
}
