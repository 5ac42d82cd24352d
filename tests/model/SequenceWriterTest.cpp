/*
 * Pins down the written form of a sequence. formatSequence output is compared byte for byte with
 * stored data files, and single lines are picked out to check the count and the clamping of large
 * values. saveSequence is checked for its forced .lsSeq name, full replacement, default global
 * table and round trip through loadSequence.
 */
#include "SequenceFile.h"
#include "SequenceText.h"
#include "TableCheck.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Line 3, or the slot line of `slot` (0-based), of a written file without its CR LF.
std::string lineOf(const std::string& text, size_t index) {
    // Each pass jumps past one CR LF, so lines count from 0 and index 2 is the count line.
    size_t start = 0;
    for (size_t i = 0; i < index; ++i)
        start = text.find("\r\n", start) + 2;
    return text.substr(start, text.find("\r\n", start) - start);
}

std::string slotLine(const std::string& text, unsigned slot) {
    // Three lines come before slot 0's line.
    return lineOf(text, 3 + slot);
}

} // namespace

TEST(SequenceWriter, NewTableGivesExactBytes) {
    const std::string text = formatSequence(SequenceTable{});
    // A new table's one-digit count gives 3119 bytes, and each further character in the count adds
    // one byte, as the count cases show.
    EXPECT_EQ(text.size(), 3119u);
    EXPECT_EQ(text, readBytes(dataFile("new-table.lsSeq")));
}

TEST(SequenceWriter, ExampleSequenceGivesExactBytes) {
    EXPECT_EQ(formatSequence(exampleTable()), readBytes(dataFile("example.lsSeq")));
}

TEST(SequenceWriter, SelectionIsNotWritten) {
    SequenceTable table = exampleTable();
    table.selectCell(1, 0);
    table.selectCell(40, 5);
    EXPECT_EQ(formatSequence(table), formatSequence(exampleTable()));
}

struct CountCase {
    int32_t count;
    const char* line;
    size_t size;
};

class SequenceWriterCount : public testing::TestWithParam<CountCase> {};

// The writer does not check the count: whatever the table holds is written.
TEST_P(SequenceWriterCount, WritesCountAsItIs) {
    SequenceTable table;
    table.setActiveSlots(GetParam().count);
    const std::string text = formatSequence(table);
    EXPECT_EQ(lineOf(text, 2), GetParam().line);
    EXPECT_EQ(text.size(), GetParam().size);
}

// Counts 10, 76 and -3 take two characters and 3120 bytes, while 200 takes three and 3121.
INSTANTIATE_TEST_SUITE_P(Counts, SequenceWriterCount,
                         testing::Values(CountCase{1, "Active Slots: 1", 3119},
                                         CountCase{9, "Active Slots: 9", 3119},
                                         CountCase{10, "Active Slots: 10", 3120},
                                         CountCase{76, "Active Slots: 76", 3120},
                                         CountCase{0, "Active Slots: 0", 3119},
                                         CountCase{200, "Active Slots: 200", 3121},
                                         CountCase{-3, "Active Slots: -3", 3120}));

TEST(SequenceWriter, ValuesAboveFifteenAreWrittenAsF) {
    SequenceTable table;
    table.setColor(2, 0, 16, 255, 15);
    table.setColor(2, 7, 0, 14, 200);
    table.setHold(2, 16);
    table.setFade(2, 255);
    const SequenceTable before = table;

    const std::string text = formatSequence(table);

    // Hold 16 and fade 255 become F, cell 0's 16, 255, 15 becomes FFF and cell 7's 0, 14, 200
    // becomes 0EF. The table itself is not clamped.
    EXPECT_EQ(slotLine(text, 2), "slot 02 F F - FFF0000000000000000000EF");
    EXPECT_TRUE(sameTable(table, before));
}

class SequenceSave : public TempFolderTest {};

TEST_F(SequenceSave, ForcesExtensionAndLeavesGivenFileAlone) {
    writeBytes(folder / "song.txt", "not a sequence");

    // The name ends in .txt, yet the save writes song.lsSeq beside it.
    ASSERT_TRUE(saveSequence(pathOf("song.txt"), exampleTable()));

    EXPECT_EQ(readBytes(folder / "song.lsSeq"), readBytes(dataFile("example.lsSeq")));
    EXPECT_EQ(readBytes(folder / "song.txt"), "not a sequence");
}

TEST_F(SequenceSave, OverLongerFileLeavesOnlyNewContent) {
    writeBytes(folder / "song.lsSeq", std::string(10000, 'x'));

    ASSERT_TRUE(saveSequence(pathOf("song.lsSeq"), SequenceTable{}));

    EXPECT_EQ(readBytes(folder / "song.lsSeq"), readBytes(dataFile("new-table.lsSeq")));
}

TEST_F(SequenceSave, WritesGlobalTableByDefault) {
    // A name with no extension gets .lsSeq added as well.
    ASSERT_TRUE(saveSequence(pathOf("global")));
    EXPECT_EQ(readBytes(folder / "global.lsSeq"), formatSequence(sequenceTable));
}

TEST_F(SequenceSave, ReadingBackGivesSameSequenceAndKeepsReadersSelection) {
    const SequenceTable saved = patternedTable();
    ASSERT_TRUE(saveSequence(pathOf("round.lsSeq"), saved));

    SequenceTable loaded;
    loaded.selectCell(10, 1);
    loaded.selectCell(75, 7);
    // The saved selection is not in the file, while the reader's own selection must survive the
    // load.
    ASSERT_EQ(loadSequence(pathOf("round.lsSeq"), loaded), LoadResult::ok);

    SequenceTable expected = saved;
    expected.clearSelection();
    expected.selectCell(10, 1);
    expected.selectCell(75, 7);
    EXPECT_TRUE(sameTable(loaded, expected));
}
