#include <gtest/gtest.h>

#include "Reports.h"

namespace {

// LED 0 = (1, 2, 3), LED 1 = (4, 5, 6), ... LED 7 = (6, 7, 8), hold 9, fade 4.
const SlotData exampleSlot = {
    1, 4, 7, 10, 13, 0, 3, 6, // red of LEDs 0..7
    2, 5, 8, 11, 14, 1, 4, 7, // green
    3, 6, 9, 12, 15, 2, 5, 8, // blue
    9, 4,                     // hold, fade
};

const Report exampleWriteSlot = {0x06, 0x05, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC,
                                 0xDE, 0xF0, 0x12, 0x34, 0x56, 0x78, 0x94};

TEST(Reports, WriteSlotPacksTheExampleSlot) {
    EXPECT_EQ(writeSlotRequest(5, exampleSlot), exampleWriteSlot);
}

TEST(Reports, UnpackingTheExampleBytesGivesTheExampleSlot) {
    Report reply = exampleWriteSlot;
    reply[0] = CMD_READ_SLOT;
    EXPECT_EQ(unpackSlot(reply), exampleSlot);
}

TEST(Reports, ShowColorsSendsLedByLedAndLevel100) {
    LedColors colors{};
    for (unsigned i = 0; i < colors.size(); ++i)
        colors[i] = uint8_t(exampleSlot[i] * 16);
    const Report expected = {0x00, 0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x80,
                             0x90, 0xA0, 0xB0, 0xC0, 0xD0, 0xE0, 0xF0, 0x00, 0x10,
                             0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x80, 0x64};
    EXPECT_EQ(showColorsRequest(colors), expected);
}

TEST(Reports, SlotCountIsSignExtendedFromByte1) {
    const struct {
        uint8_t byte;
        int count;
    } cases[] = {{0x4C, 76}, {0x01, 1}, {0x7F, 127}, {0x80, -128}, {0xFF, -1}, {0x00, 0}};
    for (const auto& c : cases) {
        Report reply = commandRequest(CMD_READ_SLOT_COUNT);
        reply[1] = c.byte;
        EXPECT_EQ(unpackSlotCount(reply), c.count) << "byte " << int(c.byte);
    }
}

} // namespace
