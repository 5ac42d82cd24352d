#pragma once

#include "Lumastrand.h"

#include <array>
#include <cstdint>

// The worked example of the device's command table, written once for the report, device and
// editing tests: slot 5 with LED 0 = (1, 2, 3), LED 1 = (4, 5, 6), ... LED 7 = (6, 7, 8), hold 9
// and fade 4.

inline constexpr uint8_t exampleSlotIndex = 5;

inline const SlotData exampleSlot = {
    1, 4, 7, 10, 13, 0, 3, 6, // red of LEDs 0..7
    2, 5, 8, 11, 14, 1, 4, 7, // green
    3, 6, 9, 12, 15, 2, 5, 8, // blue
    9, 4,                     // hold, fade
};

// writeSlot of the example: the command, the slot, then the 26 values two to a byte.
inline const std::array<uint8_t, REPORT_SIZE> exampleWriteSlot = {
    0x06, 0x05, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0, 0x12, 0x34, 0x56, 0x78, 0x94};

// The example's LED colours as the live preview sends them, each channel times 16.
inline LedColors exampleColors() {
    LedColors colors{};
    for (unsigned i = 0; i < colors.size(); ++i)
        colors[i] = uint8_t(exampleSlot[i] * 16);
    return colors;
}

// showColors of those colours: one byte a channel, then the level 100.
inline const std::array<uint8_t, REPORT_SIZE> exampleShowColors = {
    0x00, 0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x80, 0x90, 0xA0, 0xB0, 0xC0,
    0xD0, 0xE0, 0xF0, 0x00, 0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x80, 0x64};
