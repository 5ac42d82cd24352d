#pragma once

#include <array>
#include <cstdint>

// The light device's command set: one 32-byte request, one 32-byte reply.

constexpr unsigned REPORT_SIZE = 32;
constexpr int COMMAND_TIMEOUT_MS = 100;

constexpr uint8_t CMD_SHOW_COLORS = 0x00;
constexpr uint8_t CMD_PLAY = 0x02;
constexpr uint8_t CMD_STOP = 0x03;
constexpr uint8_t CMD_WRITE_SLOT_COUNT = 0x04;
constexpr uint8_t CMD_READ_SLOT_COUNT = 0x05;
constexpr uint8_t CMD_WRITE_SLOT = 0x06;
constexpr uint8_t CMD_READ_SLOT = 0x07;

// Red of LEDs 0..7, green of LEDs 0..7, blue of LEDs 0..7, then hold and fade; each 0..15.
using SlotData = std::array<uint8_t, 26>;
// Red, green and blue of LEDs 0..7 as above, sent unchanged (the editor sends channel * 16).
using LedColors = std::array<uint8_t, 24>;

// Why the last connect opened no device: none was listed, or one was listed but would not open
// (on Linux usually the access rights to its hidraw node).
enum class ConnectFailure { none, noDevice, cannotOpen };

class LumaStrand {
public:
    bool connected = false;

    // 1 when a device was opened, else 0.
    int connect();
    ConnectFailure connectFailure() const;
    // The system error (errno) of the last device that would not open, else 0.
    int connectError() const;

    // Each command returns the reply read's result: bytes copied, 0 on timeout or when not
    // connected (then nothing is sent), -1 on a transport error.
    int play();
    int stop();
    int readSlot(uint8_t slot, SlotData& data);
    int writeSlot(uint8_t slot, const SlotData& data);
    int readSlotCount(int& count);
    int writeSlotCount(uint8_t count);
    int showColors(const LedColors& colors);
};
