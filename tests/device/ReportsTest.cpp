/*
 * Checks how a slot is packed into a write report and unpacked from a read reply using the worked
 * example, and how the slot count byte is sign-extended.
 */
#include <gtest/gtest.h>

#include "Reports.h"
#include "WorkedExample.h"

namespace {

TEST(Reports, WriteSlotPacksTheExampleSlot) {
    EXPECT_EQ(writeSlotRequest(exampleSlotIndex, exampleSlot), exampleWriteSlot);
}

TEST(Reports, UnpackingTheExampleBytesGivesTheExampleSlot) {
    Report reply = exampleWriteSlot;
    // Only the command byte changes, so the bytes written for a slot must unpack to the same slot.
    reply[0] = CMD_READ_SLOT;
    EXPECT_EQ(unpackSlot(reply), exampleSlot);
}

TEST(Reports, ShowColorsSendsLedByLedAndLevel100) {
    EXPECT_EQ(showColorsRequest(exampleColors()), exampleShowColors);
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
