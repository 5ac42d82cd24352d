// A minimal editor for the persistence tests, run with the virtual device preloaded:
//   device_memory_client write <slot> <26 hex digits: SlotData order> <count>
//   device_memory_client read <slot>     prints "count <n> slot <26 hex digits>"
//   device_memory_client write ... --after <file>   connects, creates <file>.ready, and writes
//                                                  only once <file> exists (at most 30 s later)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "Lumastrand.h"

namespace {

// Lets a test start several editors, each with the memory it found at start, and let them
// write at a moment of its choosing.
void waitFor(const std::string& file) {
    std::ofstream(file + ".ready").close();
    for (int i = 0; i < 3000 && !std::filesystem::exists(file); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

// Each command takes the light for itself, waiting while another editor has it, so that the
// editors' commands interleave and their memories' writes meet.
template <typename Command> bool repliedWhileHeld(LumaStrand& device, Command command) {
    const LightHold hold(device, std::chrono::seconds(10));
    return hold.held() && command().complete();
}

} // namespace

int main(int argc, char** argv) {
    LumaStrand device;
    if (argc >= 7 && std::strcmp(argv[argc - 2], "--after") == 0) {
        if (device.connect() == 1)
            waitFor(argv[argc - 1]);
        argc -= 2;
    }
    if (argc < 3 || !(device.connected || device.connect() == 1)) {
        std::puts("usage: device_memory_client write|read <slot> ... (and a device)");
        return 2;
    }
    const auto slot = uint8_t(std::atoi(argv[2]));
    if (std::strcmp(argv[1], "write") == 0 && argc == 5 && std::strlen(argv[3]) == 26) {
        SlotData data{};
        for (unsigned i = 0; i < data.size(); ++i)
            data[i] = uint8_t(std::stoi(std::string(1, argv[3][i]), nullptr, 16));
        const auto count = uint8_t(std::atoi(argv[4]));
        const bool ok = repliedWhileHeld(device, [&] { return device.stop(); }) &&
                        repliedWhileHeld(device, [&] { return device.writeSlot(slot, data); }) &&
                        repliedWhileHeld(device, [&] { return device.writeSlotCount(count); }) &&
                        repliedWhileHeld(device, [&] { return device.play(); });
        return ok ? 0 : 1;
    }
    if (std::strcmp(argv[1], "read") == 0) {
        SlotData data{};
        int count = 0;
        if (!repliedWhileHeld(device, [&] { return device.readSlotCount(count); }) ||
            !repliedWhileHeld(device, [&] { return device.readSlot(slot, data); }))
            return 1;
        std::printf("count %d slot ", count);
        for (uint8_t value : data)
            std::printf("%X", value);
        std::printf("\n");
        return 0;
    }
    return 2;
}
