#pragma once

#include <array>
#include <cstdint>

// The light device's command set: one 32-byte request, one 32-byte reply, and the two records
// that commands carry.

constexpr unsigned REPORT_SIZE = 32;
constexpr int COMMAND_TIMEOUT_MS = 100;

using Report = std::array<uint8_t, REPORT_SIZE>;

constexpr uint8_t CMD_SHOW_COLORS = 0x00;
constexpr uint8_t CMD_PLAY = 0x02;
constexpr uint8_t CMD_STOP = 0x03;
constexpr uint8_t CMD_WRITE_SLOT_COUNT = 0x04;
constexpr uint8_t CMD_READ_SLOT_COUNT = 0x05;
constexpr uint8_t CMD_WRITE_SLOT = 0x06;
constexpr uint8_t CMD_READ_SLOT = 0x07;

constexpr unsigned LED_COUNT = 8;
// Slots the device keeps; slot commands address 0..SLOT_RECORDS - 1.
constexpr unsigned SLOT_RECORDS = 76;

// Red of LEDs 0..7, green of LEDs 0..7, blue of LEDs 0..7, then hold and fade; each 0..15.
using SlotData = std::array<uint8_t, 26>;
// Red, green and blue of LEDs 0..7 as in SlotData, sent unchanged (the editor sends channel * 16).
using LedColors = std::array<uint8_t, 24>;

// Where a value sits in SlotData and LedColors. Channel 0 is red, 1 green, 2 blue.
constexpr unsigned channelIndex(unsigned channel, unsigned led) {
    return channel * LED_COUNT + led;
}
constexpr unsigned redIndex(unsigned led) {
    return channelIndex(0, led);
}
constexpr unsigned greenIndex(unsigned led) {
    return channelIndex(1, led);
}
constexpr unsigned blueIndex(unsigned led) {
    return channelIndex(2, led);
}
constexpr unsigned HOLD_INDEX = 24;
constexpr unsigned FADE_INDEX = 25;

// Where a slot command carries its record: the 24 colours LED by LED (red, green, blue), two per
// byte from SLOT_FIRST_BYTE with the first in the high nibble, then hold (high) and fade (low)
// in SLOT_TIMES_BYTE. A slot count travels in byte 1, as the slot number does.
constexpr unsigned SLOT_FIRST_BYTE = 2;
constexpr unsigned SLOT_TIMES_BYTE = 14;
// Show Colors carries LedColors LED by LED from byte 1.
constexpr unsigned SHOW_COLORS_FIRST_BYTE = 1;
