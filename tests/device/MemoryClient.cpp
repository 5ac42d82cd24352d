// A minimal editor for the persistence tests, run with the virtual device preloaded:
//   device_memory_client write <slot> <26 hex digits: SlotData order> <count>
//   device_memory_client read <slot>     prints "count <n> slot <26 hex digits>"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Lumastrand.h"

int main(int argc, char** argv) {
    LumaStrand device;
    if (argc < 3 || device.connect() != 1) {
        std::puts("usage: device_memory_client write|read <slot> ... (and a device)");
        return 2;
    }
    const auto slot = uint8_t(std::atoi(argv[2]));
    if (std::strcmp(argv[1], "write") == 0 && argc == 5 && std::strlen(argv[3]) == 26) {
        SlotData data{};
        for (unsigned i = 0; i < data.size(); ++i)
            data[i] = uint8_t(std::stoi(std::string(1, argv[3][i]), nullptr, 16));
        const bool ok = device.stop() == 32 && device.writeSlot(slot, data) == 32 &&
                        device.writeSlotCount(uint8_t(std::atoi(argv[4]))) == 32 &&
                        device.play() == 32;
        return ok ? 0 : 1;
    }
    if (std::strcmp(argv[1], "read") == 0) {
        SlotData data{};
        int count = 0;
        if (device.readSlotCount(count) != 32 || device.readSlot(slot, data) != 32)
            return 1;
        std::printf("count %d slot ", count);
        for (uint8_t value : data)
            std::printf("%X", value);
        std::printf("\n");
        return 0;
    }
    return 2;
}
