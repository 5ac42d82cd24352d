/*
 * Exercises SequenceTable directly. It covers a fresh table and the global sequenceTable, the last
 * valid slot and cell, the silent ignoring of out-of-range indexes, and how displayColor packs the
 * channels. It also checks that colour and selection stay apart and that counts, hold and fade are
 * stored unchecked. Whole-table comparisons go through sameTable, mostly against a patternedTable
 * copy, so a change to any unexpected field shows.
 */
#include "Sequencetable.h"
#include "TableCheck.h"

#include <gtest/gtest.h>

#include <climits>

TEST(SequenceTable, NewTableIsBlackHoldZeroFadeFourOneActiveSlotNothingSelected) {
    const SequenceTable table;
    EXPECT_EQ(table.getActiveSlots(), 1);
    for (unsigned slot = 0; slot < SLOT_COUNT; ++slot) {
        EXPECT_EQ(table.getHold(slot), 0) << "slot " << slot;
        EXPECT_EQ(table.getFade(slot), 4) << "slot " << slot;
        for (unsigned cell = 0; cell < CELL_COUNT; ++cell) {
            EXPECT_EQ(table.displayColor(slot, cell), 0u) << slot << "/" << cell;
            EXPECT_EQ(table.isSelected(slot, cell), 0) << slot << "/" << cell;
        }
    }
}

TEST(SequenceTable, GlobalInstanceStartsAsNewTable) {
    // Passes only while no test run earlier in the same process has changed the global table.
    EXPECT_TRUE(sameTable(sequenceTable, SequenceTable{}));
}

TEST(SequenceTable, LastSlotAndCellTakeEffect) {
    SequenceTable table;
    // Slot 75 and cell 7 are the highest indexes used here, and the out-of-range cases start at 76
    // and 8.
    table.setColor(75, 7, 1, 2, 3);
    table.setHold(75, 9);
    table.setFade(75, 10);
    table.selectCell(75, 7);
    uint8_t red = 0, green = 0, blue = 0;
    table.getColor(75, 7, red, green, blue);
    EXPECT_EQ(red, 1);
    EXPECT_EQ(green, 2);
    EXPECT_EQ(blue, 3);
    EXPECT_EQ(table.getHold(75), 9);
    EXPECT_EQ(table.getFade(75), 10);
    EXPECT_EQ(table.isSelected(75, 7), 1);
}

struct OutOfRange {
    unsigned slot;
    unsigned cell;
};

class SequenceTableOutOfRange : public testing::TestWithParam<OutOfRange> {};

// Every operation with a bad index: setters change nothing, getters give 0, getColor leaves the
// caller's variables alone. The table starts patterned so that a stray write or a read of a
// neighbouring field shows.
TEST_P(SequenceTableOutOfRange, IsIgnored) {
    const auto [slot, cell] = GetParam();
    const SequenceTable before = patternedTable();
    SequenceTable table = before;

    table.setColor(slot, cell, 1, 2, 3);
    table.selectCell(slot, cell);
    table.deselectCell(slot, cell);
    EXPECT_EQ(table.displayColor(slot, cell), 0u);
    EXPECT_EQ(table.isSelected(slot, cell), 0);
    uint8_t red = 11, green = 12, blue = 13;
    table.getColor(slot, cell, red, green, blue);
    EXPECT_EQ(red, 11);
    EXPECT_EQ(green, 12);
    EXPECT_EQ(blue, 13);
    // Hold and fade take only a slot, so they are tried only when the slot is bad. With a valid
    // slot they would change the table and the final comparison would fail.
    if (slot >= SLOT_COUNT) {
        table.setHold(slot, 3);
        table.setFade(slot, 3);
        EXPECT_EQ(table.getHold(slot), 0);
        EXPECT_EQ(table.getFade(slot), 0);
    }
    EXPECT_TRUE(sameTable(table, before));
}

// The cases sit just past each end, past both at once, and at very large values including
// unsigned(-1), so huge indexes are refused as well as the nearest bad ones.
INSTANTIATE_TEST_SUITE_P(Indexes, SequenceTableOutOfRange,
                         testing::Values(OutOfRange{76, 0}, OutOfRange{0, 8}, OutOfRange{76, 8},
                                         OutOfRange{unsigned(-1), 0}, OutOfRange{0, unsigned(-1)},
                                         OutOfRange{UINT_MAX / 2, 3}));

struct ScreenColor {
    uint8_t red, green, blue;
    uint32_t expected;
};

class SequenceTableDisplayColor : public testing::TestWithParam<ScreenColor> {};

// Each channel is multiplied by 16 and placed red low, green middle, blue high: {1, 2, 3} gives
// 0x10 | 0x20 << 8 | 0x30 << 16 = 0x302010. Red 16 gives 256 = 0x100, and blue 255 gives 4080 <<
// 16 = 0xFF00000.
TEST_P(SequenceTableDisplayColor, PutsChannelTimesSixteenInEachByte) {
    const ScreenColor c = GetParam();
    SequenceTable table;
    table.setColor(4, 2, c.red, c.green, c.blue);
    EXPECT_EQ(table.displayColor(4, 2), c.expected);
}

// Bytes above 15 are not masked: they spill into the next byte.
INSTANTIATE_TEST_SUITE_P(Channels, SequenceTableDisplayColor,
                         testing::Values(ScreenColor{15, 15, 15, 0xF0F0F0},
                                         ScreenColor{1, 2, 3, 0x302010}, ScreenColor{0, 0, 0, 0},
                                         ScreenColor{15, 0, 0, 0x0000F0},
                                         ScreenColor{0, 0, 15, 0xF00000},
                                         ScreenColor{16, 0, 0, 0x000100},
                                         ScreenColor{0, 0, 255, 0xFF00000}));

TEST(SequenceTable, ColorAndSelectionChangeIndependently) {
    SequenceTable table;
    // Setting a colour after selecting must not clear the selection, and deselecting must not
    // change the colour, so 7, 8, 9 still show as 0x908070.
    table.selectCell(3, 4);
    table.setColor(3, 4, 7, 8, 9);
    EXPECT_EQ(table.isSelected(3, 4), 1);

    table.setColor(5, 6, 1, 2, 3);
    table.selectCell(5, 6);
    table.deselectCell(3, 4);
    uint8_t red = 0, green = 0, blue = 0;
    table.getColor(5, 6, red, green, blue);
    EXPECT_EQ(red, 1);
    EXPECT_EQ(green, 2);
    EXPECT_EQ(blue, 3);
    EXPECT_EQ(table.isSelected(3, 4), 0);
    EXPECT_EQ(table.displayColor(3, 4), 0x908070u);
}

TEST(SequenceTable, ApplyColorToSelectedReachesSlotsBeyondActiveAndKeepsSelection) {
    SequenceTable table = patternedTable();
    // With one active slot and cells selected in slot 75, the test shows that applyColorToSelected
    // ignores the active count. expected is copied after selecting, so the selection must stay as
    // it was.
    table.setActiveSlots(1);
    table.clearSelection();
    table.selectCell(75, 0);
    table.selectCell(75, 7);
    table.selectCell(0, 3);
    SequenceTable expected = table;
    expected.setColor(75, 0, 15, 14, 13);
    expected.setColor(75, 7, 15, 14, 13);
    expected.setColor(0, 3, 15, 14, 13);

    table.applyColorToSelected(15, 14, 13);

    EXPECT_TRUE(sameTable(table, expected));
}

TEST(SequenceTable, ClearSelectionChangesOnlySelection) {
    SequenceTable table = patternedTable();
    ASSERT_EQ(table.isSelected(0, 0), 1);
    SequenceTable expected = table;
    // expected is built by deselecting cell by cell, so anything clearSelection touches beyond the
    // selection flags makes sameTable fail.
    for (unsigned slot = 0; slot < SLOT_COUNT; ++slot)
        for (unsigned cell = 0; cell < CELL_COUNT; ++cell)
            expected.deselectCell(slot, cell);

    table.clearSelection();

    EXPECT_TRUE(sameTable(table, expected));
}

TEST(SequenceTable, StoresValuesUnchecked) {
    SequenceTable table;
    // 0, 200 and -3 lie outside 1..76 yet come back unchanged, as do hold 200 and fade 16.
    for (int32_t count : {0, 200, -3, 76, 1}) {
        table.setActiveSlots(count);
        EXPECT_EQ(table.getActiveSlots(), count);
    }
    table.setHold(2, 200);
    table.setFade(2, 16);
    EXPECT_EQ(table.getHold(2), 200);
    EXPECT_EQ(table.getFade(2), 16);
}
