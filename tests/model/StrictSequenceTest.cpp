// The exact form of a sequence file: what the writer writes reads back, and every other text is
// refused with the line and what is wrong there.
#include "StrictSequence.h"
#include "SequenceText.h"
#include "TableCheck.h"

#include <gtest/gtest.h>

namespace {

// Every case starts from the written form of distinctSlotsTable(41), whose count line reads
// 'Active Slots: 41'.
std::string writtenText() {
    return formatSequence(distinctSlotsTable(41));
}

// The written text with `from` replaced by `to` at its first place.
std::string changed(const std::string& from, const std::string& to) {
    std::string text = writtenText();
    const size_t at = text.find(from);
    // A pattern that is not found is reported here, since replace at npos would throw
    // out_of_range.
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
}

// Declared ahead because the first test uses it before its definition below.
std::string upToLine(unsigned lines);

// Also as an editor that drops the empty last line leaves it: the last slot line ends the file,
// with or without its line break.
TEST(StrictSequence, ReadsWhatTheWriterWritesWithEitherLineEnd) {
    std::string lf = writtenText();
    // Erases the CR of each CR LF, which gives the same text with LF endings only.
    for (size_t at; (at = lf.find("\r\n")) != std::string::npos;)
        lf.erase(at, 1);
    const std::string lastSlotLineEnds = upToLine(79);
    const std::string lastSlotLineUnended = lastSlotLineEnds.substr(0, lastSlotLineEnds.size() - 2);
    // Dropping two characters removes the empty last line's LF and the last slot line's LF.
    const std::string lfUnended = lf.substr(0, lf.size() - 2);
    for (const std::string& text :
         {writtenText(), lf, lastSlotLineEnds, lastSlotLineUnended, lfUnended}) {
        SequenceTable table;
        const auto problem = readSequenceStrictly(text, table);
        // A problem comes back only on refusal, and its text is printed if one does.
        ASSERT_FALSE(problem) << problem->text();
        EXPECT_TRUE(sameTable(table, distinctSlotsTable(41)));
    }
}

struct RefusedCase {
    const char* name;
    std::string text;
    std::string problem;
};

// gtest prints a failing parameter through this, so the case's name shows instead of its bytes.
void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.name;
}

class StrictSequenceRefuses : public testing::TestWithParam<RefusedCase> {};

TEST_P(StrictSequenceRefuses, NamingTheLine) {
    SequenceTable table = distinctSlotsTable(5);
    const auto problem = readSequenceStrictly(GetParam().text, table);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->text(), GetParam().problem);
    EXPECT_TRUE(sameTable(table, distinctSlotsTable(5))) << "the table is left alone";
}

std::string upToLine(unsigned lines) {
    const std::string text = writtenText();
    size_t end = 0;
    // Each pass moves past one LF, so CR LF lines are kept whole with their endings.
    for (unsigned line = 0; line < lines; ++line)
        end = text.find('\n', end) + 1;
    return text.substr(0, end);
}

INSTANTIATE_TEST_SUITE_P(
    Model, StrictSequenceRefuses,
    testing::Values(
        RefusedCase{"empty", "", "line 1: the file is empty"},
        RefusedCase{"otherHeader", changed("Octet", "octet"),
                    "line 1: expected 'LumaStrand Octet Sequence', found 'LumaStrand octet "
                    "Sequence'"},
        RefusedCase{"countZero", changed("Active Slots: 41", "Active Slots: 0"),
                    "line 3: expected 'Active Slots: N' with N from 1 to 76, found 'Active Slots: "
                    "0'"},
        RefusedCase{"countWithZero", changed("Active Slots: 41", "Active Slots: 041"),
                    "line 3: expected 'Active Slots: N' with N from 1 to 76, found 'Active Slots: "
                    "041'"},
        RefusedCase{"countOnly", upToLine(3),
                    "line 4: expected a slot line 'slot 00 H F - ' and 24 digits, found end of "
                    "file"},
        RefusedCase{"lowerCaseColour", changed("slot 09 9 9 - 9", "slot 09 9 9 - a"),
                    "line 13: lower-case digit 'a' in the colours, which the editor reads as 0"},
        RefusedCase{"lowerCaseFade", changed("slot 10 A A", "slot 10 A a"),
                    "line 14: lower-case digit 'a' in the fade, which the editor reads as 0"},
        RefusedCase{"noDigit", changed("slot 11 B B", "slot 11 G B"),
                    "line 15: 'G' is no digit in the hold (0..9, A..F), which the editor reads "
                    "as 0"},
        RefusedCase{"slotsOutOfOrder", changed("slot 02 ", "slot 03 "),
                    "line 6: slot number 03 where slot 02 belongs"},
        RefusedCase{"shortColours", changed("slot 04 4 4 - 4", "slot 04 4 4 - "),
                    "line 8: expected a slot line 'slot 04 H F - ' and 24 digits, found 'slot 04 "
                    "4 4 - CC5DE6E07F2804916A28B3A'"},
        RefusedCase{"lastSlotLineCut", upToLine(79).substr(0, upToLine(79).size() - 3),
                    "line 79: expected a slot line 'slot 75 H F - ' and 24 digits, found 'slot "
                    "75 B F - B1DC2FD31E43F5506717928'"},
        RefusedCase{"lastSlotLineEndsInCr", upToLine(79).substr(0, upToLine(79).size() - 1),
                    "line 79: expected a slot line 'slot 75 H F - ' and 24 digits, found 'slot "
                    "75 B F - B1DC2FD31E43F5506717928B\\x0D'"},
        RefusedCase{"more", writtenText() + "x\r\n", "line 81: expected end of file, found 'x'"},
        RefusedCase{"lastLineUnended", writtenText().substr(0, writtenText().size() - 1),
                    "line 80: expected an empty line, found '\\x0D'"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StrictSequence, LenientNotesNameEachGuessedSlot) {
    // Cutting at 1500 bytes leaves the later slot lines out, so the lenient read must fill them in
    // and name the last one.
    const std::vector<SequenceProblem> notes =
        lenientReadNotes(changed("slot 09 9 9 - 9", "slot 09 9 9 - a").substr(0, 1500));
    // At least two notes are needed so that the first and the last are different notes.
    ASSERT_GE(notes.size(), 2u);
    EXPECT_EQ(notes[0].text(),
              "line 13: lower-case digit 'a' in the colours, which the editor reads as 0");
    EXPECT_EQ(notes.back().text(),
              "line 79: no slot line: slot 75 filled in as black, hold 0, fade 4");
}

// Slot 09's line (line 13) as given, and every note the lenient read makes of the file: each
// digit that the editor reads as 0 is counted, those after a NUL byte, where the editor's line
// ends, included.
struct LenientCase {
    const char* name;
    std::string line;
    std::vector<std::string> notes;
};

void PrintTo(const LenientCase& c, std::ostream* os) {
    *os << c.name;
}

class LenientNotes : public testing::TestWithParam<LenientCase> {};

TEST_P(LenientNotes, NameEveryDigitReadAsZero) {
    // Slot 09's written line is swapped for the case's line, and everything else stays as written.
    const std::string text = changed(formatSlotLine(distinctSlotsTable(41), 9), GetParam().line);
    std::vector<std::string> notes;
    for (const SequenceProblem& note : lenientReadNotes(text))
        notes.push_back(note.text());
    EXPECT_EQ(notes, GetParam().notes);
}

using namespace std::string_literals;

// The s suffix keeps the NUL bytes in the string. Colours start at column 15, after 'slot 09 9 9 -
// ', so a NUL at column 21 leaves columns 21 to 38, 18 digits, read as 0. When the last two are
// already 0, only 16 count. A NUL at column 9 loses the hold, the fade and all 24 colour digits,
// and a line one digit short counts column 38.
INSTANTIATE_TEST_SUITE_P(
    Model, LenientNotes,
    testing::Values(
        LenientCase{"exact", "slot 09 9 9 - 123456789ABCDEF123456789", {}},
        LenientCase{"zerosAreDigits", "slot 09 0 0 - 000000000000000000000000", {}},
        LenientCase{"oneLowerCase",
                    "slot 09 9 9 - 123456789aBCDEF123456789",
                    {"line 13: lower-case digit 'a' in the colours, which the editor reads as 0"}},
        LenientCase{"nulAfterSixColours",
                    "slot 09 9 9 - 123456\0"
                    "89ABCDEF123456789"s,
                    {"line 13: 18 digits read as 0 (columns 21\u201338)"}},
        LenientCase{"nulKeepsTheZerosAfterIt",
                    "slot 09 9 9 - 123456\0"
                    "89ABCDEF123456700"s,
                    {"line 13: 16 digits read as 0 (columns 21\u201336)"}},
        LenientCase{"lowerCaseHoldAndColours",
                    "slot 09 a 9 - 12xx56789ABCDEF123456789",
                    {"line 13: 3 digits read as 0 (columns 9, 17\u201318)"}},
        LenientCase{"nulInTheHold",
                    "slot 09 \0"
                    " 9 - 123456789ABCDEF123456789"s,
                    {"line 13: no hold or fade as the editor reads the line: filled in as hold 0, "
                     "fade 4",
                     "line 13: 24 digits read as 0 (columns 15\u201338)"}},
        LenientCase{"shortColours",
                    "slot 09 9 9 - 123456789ABCDEF12345678",
                    {"line 13: expected a slot line 'slot 09 H F - ' and 24 digits, found 'slot "
                     "09 9 9 - 123456789ABCDEF12345678'",
                     "line 13: 1 digit read as 0 (column 38)"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
