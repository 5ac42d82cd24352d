/*
 * Builds the request reports for each command and reads slot data and the slot count out of
 * replies. Every request starts from commandRequest, which zeroes the report and puts the code in
 * byte 0. The other requests add an argument in byte 1 and a payload. packSlot and unpackSlot
 * store colours as 4-bit levels, two to a byte, and use recordIndex to turn the table's
 * channel-by-channel order into the report's LED-by-LED order.
 */
#include "Reports.h"

namespace {

constexpr uint8_t SHOW_COLORS_LEVEL = 100;
constexpr unsigned SHOW_COLORS_LEVEL_BYTE = 25;

// SlotData and LedColors keep all reds, then all greens, then all blues; reports go LED by LED.
// Colour n of a report (0..23) is channel n % 3 of LED n / 3.
unsigned recordIndex(unsigned n) {
    // For example n = 7 is channel 1 (green) of LED 2.
    return channelIndex(n % 3, n / 3);
}

uint8_t packNibbles(uint8_t high, uint8_t low) {
    // For example packNibbles(3, 10) gives 0x3A.
    return uint8_t((high * 16) | low);
}

} // namespace

Report commandRequest(uint8_t code) {
    Report report{};
    report[0] = code;
    return report;
}

Report showColorsRequest(const LedColors& colors) {
    Report report = commandRequest(CMD_SHOW_COLORS);
    for (unsigned n = 0; n < 24; ++n)
        report[SHOW_COLORS_FIRST_BYTE + n] = colors[recordIndex(n)];
    report[SHOW_COLORS_LEVEL_BYTE] = SHOW_COLORS_LEVEL;
    return report;
}

Report writeSlotCountRequest(uint8_t count) {
    Report report = commandRequest(CMD_WRITE_SLOT_COUNT);
    report[1] = count;
    return report;
}

Report writeSlotRequest(uint8_t slot, const SlotData& data) {
    Report report = commandRequest(CMD_WRITE_SLOT);
    report[1] = slot;
    packSlot(data, report);
    return report;
}

Report readSlotRequest(uint8_t slot) {
    Report report = commandRequest(CMD_READ_SLOT);
    report[1] = slot;
    return report;
}

void packSlot(const SlotData& data, Report& report) {
    // Colours n and n + 1 share a byte, so the first byte holds LED 0's red and green and the
    // second holds LED 0's blue and LED 1's red.
    for (unsigned n = 0; n < 24; n += 2)
        report[SLOT_FIRST_BYTE + n / 2] =
            packNibbles(data[recordIndex(n)], data[recordIndex(n + 1)]);
    report[SLOT_TIMES_BYTE] = packNibbles(data[HOLD_INDEX], data[FADE_INDEX]);
}

SlotData unpackSlot(const Report& report) {
    SlotData data{};
    for (unsigned n = 0; n < 24; n += 2) {
        const uint8_t byte = report[SLOT_FIRST_BYTE + n / 2];
        // Each colour comes back as a level 0..15, the reverse of packSlot.
        data[recordIndex(n)] = byte >> 4;
        data[recordIndex(n + 1)] = byte & 0x0F;
    }
    data[HOLD_INDEX] = report[SLOT_TIMES_BYTE] >> 4;
    data[FADE_INDEX] = report[SLOT_TIMES_BYTE] & 0x0F;
    return data;
}

int unpackSlotCount(const Report& report) {
    // The cast makes byte 0xFF read as -1 and 0x80 as -128, not 255 and 128.
    return int8_t(report[1]);
}
