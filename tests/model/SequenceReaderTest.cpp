/*
 * Checks how readSequence and loadSequence turn text into a SequenceTable: two header lines that
 * are ignored, an "Active Slots:" count on the third line, then one line per slot, each matched
 * field by field the way formatted input matches it. Most test texts come from the example data
 * file, edited line by line through exampleLines and joined, and are read from a string stream by
 * readText. Each result is compared with sameTable, usually starting from a patterned table that
 * has a selection. That way a field the reader leaves unset, or a selection it changes, shows up.
 * Any failed read must leave the table exactly as it was.
 */
#include "HexDigit.h"
#include "SequenceFile.h"
#include "SequenceText.h"
#include "TableCheck.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

// Reading from a string stream lets a case test text without writing a file.
LoadResult readText(const std::string& text, SequenceTable& table) {
    std::istringstream in(text);
    return readSequence(in, table);
}

// The lines of the example file, without line ends; the last one is the empty line 80.
std::vector<std::string> exampleLines() {
    std::vector<std::string> lines;
    std::istringstream in(readBytes(dataFile("example.lsSeq")));
    // getline drops the LF, and substr drops the CR before it. For an empty line, size() - 1 wraps
    // to the largest size_t, and substr then returns the whole empty string.
    for (std::string line; std::getline(in, line);)
        lines.push_back(line.substr(0, line.size() - 1));
    return lines;
}

// `end` follows every line, the last one too, so the text always ends with a line end. The default
// CRLF matches the example file.
std::string joined(const std::vector<std::string>& lines, const std::string& end = "\r\n") {
    std::string text;
    for (const std::string& line : lines)
        text += line + end;
    return text;
}

// `expected` with the selection of `selectionFrom`: reading never changes the selection.
SequenceTable withSelectionOf(SequenceTable expected, const SequenceTable& selectionFrom) {
    // Both selects and deselects, so the result's selection matches selectionFrom cell by cell,
    // not only where it is set.
    for (unsigned slot = 0; slot < SLOT_COUNT; ++slot)
        for (unsigned cell = 0; cell < CELL_COUNT; ++cell)
            if (selectionFrom.isSelected(slot, cell))
                expected.selectCell(slot, cell);
            else
                expected.deselectCell(slot, cell);
    return expected;
}

// Digits go three to a cell as red, green and blue. A missing digit is 0, and anything that is no
// upper-case digit reads as 0 through hexDigitValue. For example, "1F2" gives cell 0 the values 1,
// 15, 2 and leaves every other cell black.
void setChannels(SequenceTable& table, unsigned slot, const std::string& digits) {
    for (unsigned cell = 0; cell < CELL_COUNT; ++cell) {
        uint8_t rgb[3] = {};
        for (unsigned i = 0; i < 3; ++i)
            if (cell * 3 + i < digits.size())
                rgb[i] = hexDigitValue(digits[cell * 3 + i]);
        table.setColor(slot, cell, rgb[0], rgb[1], rgb[2]);
    }
}

} // namespace

struct FixtureCase {
    const char* file;
    LoadResult result;
    SequenceTable (*expected)(); // what the sequence reads as; null when the table must not change
};

class SequenceReaderFixture : public testing::TestWithParam<FixtureCase> {};

// Each read starts from a patterned table with a selection, so that every field the reader must
// set, and the selection it must keep, shows.
TEST_P(SequenceReaderFixture, ReadsFile) {
    // A case with no expected factory must leave the whole table untouched. Otherwise the table
    // must equal the factory's table carrying the patterned table's selection.
    const FixtureCase& c = GetParam();
    const SequenceTable before = patternedTable();
    SequenceTable table = before;

    EXPECT_EQ(loadSequence(dataFile(c.file), table), c.result);

    EXPECT_TRUE(sameTable(table, c.expected ? withSelectionOf(c.expected(), before) : before));
}

INSTANTIATE_TEST_SUITE_P(
    Files, SequenceReaderFixture,
    testing::Values(
        FixtureCase{"example.lsSeq", LoadResult::ok, exampleTable},
        FixtureCase{"example-lf.lsSeq", LoadResult::ok, exampleTable},
        FixtureCase{"new-table.lsSeq", LoadResult::ok, [] { return SequenceTable{}; }},
        // Lower-case letters are no digits: hold a and fade b read as 0, "fff..." as black.
        FixtureCase{"lower-case.lsSeq", LoadResult::ok,
                    [] {
                        // Only two fields differ from a new table: the count of 3, and slot 1's
                        // fade, read as 0 from "b". So a new table's fade is not 0.
                        SequenceTable t;
                        t.setActiveSlots(3);
                        t.setFade(1, 0);
                        return t;
                    }},
        // Ends inside the line of slot 5 after its hold digit: the fields not read, and all later
        // slots, are those of a new table rather than leftovers of slot 4.
        FixtureCase{"truncated.lsSeq", LoadResult::ok, [] {
                        // Slot 4 is read in full. Of slot 5 only the hold (3) is read. The count
                        // of 6 comes from this file's own count line.
                        SequenceTable t = exampleTable();
                        t.setActiveSlots(6);
                        t.setHold(4, 7);
                        t.setFade(4, 9);
                        setChannels(t, 4, "123456789ABCDEF123456789");
                        t.setHold(5, 3);
                        return t;
                    }}));

class SequenceReaderFiles : public TempFolderTest {};

TEST_F(SequenceReaderFiles, MissingFileOrFolderFailsToOpenAndLeavesTable) {
    // A folder with a sequence file's name gives is_a_directory rather than a missing-file error.
    std::filesystem::create_directory(folder / "folder.lsSeq");
    const SequenceTable before = patternedTable();
    const std::pair<const char*, std::errc> cases[] = {
        {"missing.lsSeq", std::errc::no_such_file_or_directory},
        {"folder.lsSeq", std::errc::is_a_directory},
    };
    // The third argument receives the reason. The table must stay as it was whatever the reason.
    for (const auto& [name, reason] : cases) {
        SequenceTable table = before;
        std::error_code why;
        EXPECT_EQ(loadSequence(pathOf(name), table, &why), LoadResult::openFailed) << name;
        EXPECT_EQ(why, reason) << name;
        EXPECT_TRUE(sameTable(table, before)) << name;
    }
}

TEST_F(SequenceReaderFiles, ReadsNameExactlyWithoutForcingExtension) {
    writeBytes(folder / "song.txt", readBytes(dataFile("example.lsSeq")));
    SequenceTable table;
    EXPECT_EQ(loadSequence(pathOf("song.txt"), table), LoadResult::ok);
    EXPECT_TRUE(sameTable(table, exampleTable()));
    // The name is opened as given, and a name that names no file fails to open.
    EXPECT_EQ(loadSequence(pathOf("song"), table), LoadResult::openFailed);
}

TEST_F(SequenceReaderFiles, FillsGlobalTableByDefault) {
    // loadSequence with no table fills the global sequenceTable. It is saved first and restored
    // with EXPECT rather than ASSERT, so the restore runs even when a check fails.
    const SequenceTable saved = sequenceTable;
    EXPECT_EQ(loadSequence(dataFile("example.lsSeq")), LoadResult::ok);
    EXPECT_TRUE(sameTable(sequenceTable, exampleTable()));
    sequenceTable = saved;
}

TEST_F(SequenceReaderFiles, EmptyFileHasNoCount) {
    writeBytes(folder / "empty.lsSeq", "");
    SequenceTable table;
    // An empty file opens fine. It fails only because it has no count line.
    EXPECT_EQ(loadSequence(pathOf("empty.lsSeq"), table), LoadResult::badActiveSlots);
}

// `name` becomes the test's name through the generator at the end of the instantiation.
struct VariantCase {
    const char* name;
    std::string (*text)();
};

class SequenceReaderVariant : public testing::TestWithParam<VariantCase> {};

// Changes that the reader does not look at: all of these read as the example file.
TEST_P(SequenceReaderVariant, ReadsAsExample) {
    SequenceTable table;
    EXPECT_EQ(readText(GetParam().text(), table), LoadResult::ok);
    EXPECT_TRUE(sameTable(table, exampleTable()));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SequenceReaderVariant,
    testing::Values(VariantCase{"OtherHeader",
                                [] {
                                    auto lines = exampleLines();
                                    // The two header lines are never looked at, so any text, even
                                    // an empty line, will do.
                                    lines[0] = "Some other program";
                                    lines[1] = "";
                                    return joined(lines);
                                }},
                    VariantCase{"SlotNumbersFromTen",
                                [] {
                                    auto lines = exampleLines();
                                    // replace(5, 2, ...) swaps the two digits after "slot " for 10
                                    // + slot. This stays two digits because slot stays below 90,
                                    // and the reader ignores the number either way.
                                    for (unsigned slot = 0; slot < SLOT_COUNT; ++slot)
                                        lines[3 + slot].replace(5, 2,
                                                                std::to_string(10 + slot % 90));
                                    return joined(lines);
                                }},
                    VariantCase{"TextAfterColourWord",
                                [] {
                                    auto lines = exampleLines();
                                    for (unsigned slot = 0; slot < SLOT_COUNT; ++slot)
                                        lines[3 + slot] += slot % 2 ? "FFFFFF" : " FFF and more";
                                    return joined(lines);
                                }},
                    VariantCase{"LinesAfterLastSlot",
                                [] {
                                    auto lines = exampleLines();
                                    // The empty last line becomes a slot line past the last slot,
                                    // followed by another count line. Neither is read.
                                    lines.back() = "slot 76 F F - FFFFFFFFFFFFFFFFFFFFFFFF";
                                    lines.push_back("Active Slots: 9");
                                    return joined(lines);
                                }},
                    VariantCase{"NoFinalEmptyLine",
                                [] {
                                    auto lines = exampleLines();
                                    // The text now ends right after the last slot line.
                                    lines.pop_back();
                                    return joined(lines);
                                }},
                    VariantCase{"LineFeedsOnly", [] { return joined(exampleLines(), "\n"); }},
                    VariantCase{"BlanksAndTabs",
                                [] {
                                    auto lines = exampleLines();
                                    // A blank in the format matches any run of blanks and tabs,
                                    // even none, and the count may carry a "+". Slot 1's fields
                                    // keep the example's values, so the table is unchanged.
                                    lines[2] = "Active\t Slots:\t+3 ";
                                    lines[4] = "slot\t01  2\t\t5 -\tF00000000000000000000FFF  ";
                                    return joined(lines);
                                }}),
    [](const testing::TestParamInfo<VariantCase>& info) { return info.param.name; });

struct CountLineCase {
    std::string line;
    LoadResult result;
    // The expected count, used only when the result is ok.
    int32_t count;
};

class SequenceReaderCountLine : public testing::TestWithParam<CountLineCase> {};

// The third line is matched against "Active Slots: %d" the way formatted input does it.
TEST_P(SequenceReaderCountLine, ReadsCount) {
    const CountLineCase& c = GetParam();
    auto lines = exampleLines();
    lines[2] = c.line;
    const SequenceTable before = patternedTable();
    SequenceTable table = before;

    EXPECT_EQ(readText(joined(lines), table), c.result);

    // A good count changes only the count, and every slot stays as in the example. A bad count
    // must leave the patterned table whole, slots included.
    if (c.result == LoadResult::ok) {
        SequenceTable expected = withSelectionOf(exampleTable(), before);
        expected.setActiveSlots(c.count);
        EXPECT_TRUE(sameTable(table, expected));
    } else {
        EXPECT_TRUE(sameTable(table, before));
    }
}

// Worked cases. In "12abc" the number ends at the first non-digit, giving 12. In "ActiveSlots:76"
// the blank in the pattern matches no blanks. A leading blank fails because the text must start
// with "A". "-0" reads as 0, below the lowest allowed count of 1, and 77 is above the highest, 76.
// "4294967297" is 2^32 + 1, which would be 1 if cut to 32 bits, yet it is refused. After "\0"
// nothing more is read.
INSTANTIATE_TEST_SUITE_P(
    Lines, SequenceReaderCountLine,
    testing::Values(CountLineCase{"Active Slots: 1", LoadResult::ok, 1},
                    CountLineCase{"Active Slots: 76", LoadResult::ok, 76},
                    CountLineCase{"Active Slots: 5", LoadResult::ok, 5},
                    CountLineCase{"Active Slots:5", LoadResult::ok, 5},
                    CountLineCase{"ActiveSlots:76", LoadResult::ok, 76},
                    CountLineCase{"Active Slots: +7", LoadResult::ok, 7},
                    CountLineCase{"Active Slots: 007", LoadResult::ok, 7},
                    CountLineCase{"Active Slots: 12 slots", LoadResult::ok, 12},
                    CountLineCase{"Active Slots: 12abc", LoadResult::ok, 12},
                    CountLineCase{"Active Slots: 0", LoadResult::badActiveSlots, 0},
                    CountLineCase{"Active Slots: -0", LoadResult::badActiveSlots, 0},
                    CountLineCase{"Active Slots: 77", LoadResult::badActiveSlots, 0},
                    CountLineCase{"Active Slots: -3", LoadResult::badActiveSlots, 0},
                    CountLineCase{"Active Slots: 4294967297", LoadResult::badActiveSlots, 0},
                    CountLineCase{"Active Slots: 99999999999999999999999999999",
                                  LoadResult::badActiveSlots, 0},
                    // No count at all.
                    CountLineCase{"Active Slots: ", LoadResult::badActiveSlots, 0},
                    CountLineCase{"Active Slots: x3", LoadResult::badActiveSlots, 0},
                    CountLineCase{"Active Slots: - 3", LoadResult::badActiveSlots, 0},
                    CountLineCase{"Active Slots 3", LoadResult::badActiveSlots, 0},
                    CountLineCase{"active slots: 3", LoadResult::badActiveSlots, 0},
                    CountLineCase{" Active Slots: 3", LoadResult::badActiveSlots, 0},
                    CountLineCase{"", LoadResult::badActiveSlots, 0},
                    CountLineCase{"Active Slots: \0"
                                  "3"s,
                                  LoadResult::badActiveSlots, 0}));

struct ShortTextCase {
    std::string text;
    LoadResult result;
};

class SequenceReaderShortText : public testing::TestWithParam<ShortTextCase> {};

TEST_P(SequenceReaderShortText, HasNoCountOrOnlyDefaults) {
    const SequenceTable before = patternedTable();
    SequenceTable table = before;
    EXPECT_EQ(readText(GetParam().text, table), GetParam().result);
    if (GetParam().result == LoadResult::ok) {
        // The only accepted texts here have just a count of 2, so every slot is as in a new table.
        SequenceTable expected = withSelectionOf(SequenceTable{}, before);
        expected.setActiveSlots(2);
        EXPECT_TRUE(sameTable(table, expected));
    } else {
        EXPECT_TRUE(sameTable(table, before));
    }
}

// The NUL bytes and the two-line text have no third line with a count. The last two cases read
// their count of 2 and then meet the end of the text before any slot line.
INSTANTIATE_TEST_SUITE_P(
    Texts, SequenceReaderShortText,
    testing::Values(ShortTextCase{"", LoadResult::badActiveSlots},
                    ShortTextCase{"one\r\ntwo\r\n", LoadResult::badActiveSlots},
                    ShortTextCase{"\0\0\0\n\0\n\0"s, LoadResult::badActiveSlots},
                    ShortTextCase{"one\ntwo\nActive Slots: 2", LoadResult::ok},
                    ShortTextCase{"\n\nActive Slots: 2\n", LoadResult::ok}));

struct SlotLineCase {
    std::string line;
    uint8_t hold;
    uint8_t fade;
    std::string channels; // the digits read, the rest being 0
};

class SequenceReaderSlotLine : public testing::TestWithParam<SlotLineCase> {};

// The slot line is matched field by field against "slot %02d %c %c - %s". It follows a line that
// sets every field to 15, so a field taken over from the line before would show.
TEST_P(SequenceReaderSlotLine, ReadsFieldsThatFit) {
    const SlotLineCase& c = GetParam();
    auto lines = exampleLines();
    lines[3] = "slot 00 F F - FFFFFFFFFFFFFFFFFFFFFFFF";
    lines[4] = c.line;
    SequenceTable table;

    ASSERT_EQ(readText(joined(lines), table), LoadResult::ok);

    SequenceTable expected;
    expected.setActiveSlots(3);
    expected.setHold(0, 15);
    expected.setFade(0, 15);
    setChannels(expected, 0, "FFFFFFFFFFFFFFFFFFFFFFFF");
    expected.setHold(1, c.hold);
    expected.setFade(1, c.fade);
    setChannels(expected, 1, c.channels);
    EXPECT_TRUE(sameTable(table, expected));
}

// Worked cases. In "0112" the number takes "01", the hold is "1" and the fade is "2", because the
// blanks in the format match none. "-1" fits the two-character width of the number. Once a field
// fails to match, that field and every later field keep a new table's values: hold 0, fade 4,
// channels 0. In "+ F00" the "+" is no hyphen, so no channels are read. A NUL byte ends the line.
INSTANTIATE_TEST_SUITE_P(
    Lines, SequenceReaderSlotLine,
    testing::Values(
        SlotLineCase{"slot 01 1 2 - 123456789ABCDEF123456789", 1, 2, "123456789ABCDEF123456789"},
        SlotLineCase{"slot 01 1 2 - 123456789ABCDEF1234567890ABC", 1, 2,
                     "123456789ABCDEF123456789"},
        SlotLineCase{"slot 01 A B - 1F2", 10, 11, "1F2"},
        SlotLineCase{"slot 01 a b - fFf", 0, 0, "0F0"}, SlotLineCase{"slot 01 g 2 - XYZ", 0, 2, ""},
        SlotLineCase{"slot01 1 2-F00", 1, 2, "F00"}, SlotLineCase{"slot 7 1 2 - F00", 1, 2, "F00"},
        SlotLineCase{"slot -1 1 2 - F00", 1, 2, "F00"},
        SlotLineCase{"slot 0112 - F00", 1, 2, "F00"},
        // Two digits at most: "12" is the number, "3" the hold, "4" the fade, and "5" is no hyphen.
        SlotLineCase{"slot 123 4 5 - F00", 3, 4, ""}, SlotLineCase{"slot 01 3 5 -", 3, 5, ""},
        SlotLineCase{"slot 01 3 5 + F00", 3, 5, ""}, SlotLineCase{"slot 01 3 5 F00", 3, 5, ""},
        SlotLineCase{"slot 01 3", 3, 4, ""}, SlotLineCase{"slot 01", 0, 4, ""},
        SlotLineCase{"slot xx 1 2 - F00", 0, 4, ""}, SlotLineCase{"SLOT 01 1 2 - F00", 0, 4, ""},
        SlotLineCase{"", 0, 4, ""}, SlotLineCase{"slot 01 1 2 - F00\0FFF"s, 1, 2, "F00"},
        SlotLineCase{"slot 01 1\0 2 - FFF"s, 1, 4, ""}));

// A line is read as through a 4096-byte buffer: 4095 bytes at most, LF included; the rest of a
// longer line is read as the next line.
TEST(SequenceReader, SplitsLinesLongerThanLineBuffer) {
    struct Case {
        size_t headerLength;
        LoadResult result;
    };
    // 4094 x's plus the LF fill 4095 bytes, so the header is one line. With 4095 x's the LF spills
    // into a second read, so the real second header line lands third and no count is found.
    for (const Case c : {Case{4094, LoadResult::ok}, Case{4095, LoadResult::badActiveSlots},
                         Case{100000, LoadResult::badActiveSlots}}) {
        auto lines = exampleLines();
        lines[0] = std::string(c.headerLength, 'x');
        SequenceTable table;
        EXPECT_EQ(readText(joined(lines, "\n"), table), c.result) << c.headerLength;
    }
}

TEST(SequenceReader, MegabyteColourWordFillsOnlyItsOwnSlot) {
    auto lines = exampleLines();
    // The line is about 2,000,014 bytes, which splits into far more 4095-byte pieces than there
    // are lines after it.
    lines[3] = "slot 00 1 2 - " + std::string(2'000'000, 'E');
    SequenceTable table;

    ASSERT_EQ(readText(joined(lines), table), LoadResult::ok);

    // The rest of the long line takes the places of the following lines, which then hold no
    // slot: those slots are as in a new table.
    SequenceTable expected;
    // The count of 3 comes from the third line, which is read before the long line. The first 24
    // of the E's fill slot 0.
    expected.setActiveSlots(3);
    expected.setHold(0, 1);
    expected.setFade(0, 2);
    setChannels(expected, 0, std::string(24, 'E'));
    EXPECT_TRUE(sameTable(table, expected));
}

TEST(SequenceReader, BinaryJunkIsReadWithoutHarm) {
    // A fixed seed makes the junk the same on every run.
    std::mt19937 random(2024);
    std::string junk(1 << 20, '\0');
    for (char& c : junk)
        c = char(random());
    const SequenceTable before = patternedTable();

    SequenceTable table = before;
    // A mebibyte of random bytes yields no count on its third line, so the patterned table
    // survives.
    EXPECT_EQ(readText(junk, table), LoadResult::badActiveSlots);
    EXPECT_TRUE(sameTable(table, before));

    // After a good count, junk in the slot lines still reads as ok. Only the count is checked,
    // since the slots hold whatever the junk gives.
    EXPECT_EQ(readText("\n\nActive Slots: 5\n" + junk, table), LoadResult::ok);
    EXPECT_EQ(table.getActiveSlots(), 5);
}

namespace {

// Hands out some bytes and then fails as a broken disk would.
class FailingBuffer : public std::streambuf {
public:
    // The bytes become the whole get area, so the stream reads them straight from the buffer
    // without calling underflow.
    explicit FailingBuffer(std::string bytes) : bytes(std::move(bytes)) {
        setg(this->bytes.data(), this->bytes.data(), this->bytes.data() + this->bytes.size());
    }

protected:
    // Once the bytes run out, the next read throws. An istream catches this and sets badbit, which
    // the reader must report as openFailed.
    int_type underflow() override { throw std::runtime_error("read error"); }

private:
    std::string bytes;
};

} // namespace

TEST(SequenceReader, ReadErrorLeavesTable) {
    const std::string text = readBytes(dataFile("example.lsSeq"));
    // The reads fail at the very start, inside the header, among the slot lines, and 10 bytes
    // before the end. Even that last case, after nearly every slot line was read, must leave the
    // table unchanged.
    for (size_t readable : {size_t(0), size_t(40), size_t(200), text.size() - 10}) {
        FailingBuffer buffer(text.substr(0, readable));
        std::istream in(&buffer);
        const SequenceTable before = patternedTable();
        SequenceTable table = before;
        EXPECT_EQ(readSequence(in, table), LoadResult::openFailed) << readable;
        EXPECT_TRUE(sameTable(table, before)) << readable;
    }
}
