/*
 * Tests the show code, the printable text form of a sequence table. It covers packSequence's byte
 * layout, exact round trips through encodeShowCode and decodeShowCode for random and example
 * tables, tolerance of white space, and reading a code written by the first version. A table of
 * damaged codes, each built by one function from a valid code, checks that decoding refuses with
 * the expected ShowCodeFault and a reason naming it.
 */
#include "ShowCode.h"

#include "TableCheck.h"

#include <gtest/gtest.h>
#include <random>

namespace {

// exampleTable() as the first version of the program wrote it.
constexpr const char* FIRST_VERSION_EXAMPLE = "LSQ1.ABhjYEAAlg9wJv9_VQZkmVHOKGeUM8Q4zADZKF-6";

// On a refusal it records a failure and returns an empty table, so the comparison that follows
// also fails instead of std::get throwing.
SequenceTable decoded(const std::string& code) {
    auto result = decodeShowCode(code);
    if (const auto* error = std::get_if<ShowCodeError>(&result)) {
        ADD_FAILURE() << "refused: " << error->text;
        return {};
    }
    return std::get<SequenceTable>(result);
}

// Fills every LED of every slot, plus hold and fade, with nibbles from 0 to 15, and picks an
// active count from 1 to SLOT_COUNT, so many kinds of content are encoded.
SequenceTable randomTable(std::mt19937& random) {
    std::uniform_int_distribution<int> nibble(0, 15);
    SequenceTable table;
    for (unsigned slot = 0; slot < SLOT_COUNT; ++slot) {
        for (unsigned led = 0; led < CELL_COUNT; ++led)
            table.setColor(slot, led, uint8_t(nibble(random)), uint8_t(nibble(random)),
                           uint8_t(nibble(random)));
        table.setHold(slot, uint8_t(nibble(random)));
        table.setFade(slot, uint8_t(nibble(random)));
    }
    table.setActiveSlots(std::uniform_int_distribution<int>(1, int(SLOT_COUNT))(random));
    return table;
}

TEST(ShowCode, PacksTheSequenceAsTheLightStoresIt) {
    const std::string packed = packSequence(exampleTable());
    // 989 bytes are 76 slot records of 13 bytes plus one byte after them; each record holds 8 LEDs
    // of three nibbles, 24 nibbles in 12 bytes, then one byte for hold and fade.
    ASSERT_EQ(packed.size(), 989u);
    // Slot 1: LED 0 red, LED 7 white, two colours a byte LED by LED, then hold 2 and fade 5.
    const std::string slot1(packed.data() + 13, 13);
    // LED 7 takes nibbles 21 to 23, so its red fills the low half of byte 10 (0x0F) and its green
    // and blue make byte 11 (0xFF); in 0x25, hold is the high nibble and fade the low.
    EXPECT_EQ(slot1, std::string("\xF0\0\0\0\0\0\0\0\0\0\x0F\xFF\x25", 13));
    EXPECT_EQ(packed.substr(0, 13), std::string(12, '\0') + "\x04"); // hold 0, fade 4
    // The final byte, after all the slot records, is 3 for exampleTable.
    EXPECT_EQ(packed.back(), '\x03');
}

TEST(ShowCode, RandomSequencesComeBackExactlyInShortPrintableLines) {
    // Seeded with a constant, so every run of the same build draws the same 500 tables.
    std::mt19937 random(28);
    for (int round = 0; round < 500; ++round) {
        const SequenceTable table = randomTable(random);
        const std::string code = encodeShowCode(table);
        ASSERT_LT(code.size(), 1400u) << "round " << round;
        for (const char c : code)
            ASSERT_TRUE(c > ' ' && c < 127) << "round " << round << ": character " << int(c);
        ASSERT_TRUE(sameTable(decoded(code), table)) << "round " << round;
    }
}

TEST(ShowCode, ASimpleShowIsShortAndTheSelectionIsNoPartOfIt) {
    SequenceTable table = exampleTable();
    // The selection is set before encoding and cleared before comparing, so the decoded table must
    // carry no selection for the two tables to match.
    table.selectCell(4, 2);
    const std::string code = encodeShowCode(table);
    EXPECT_LT(code.size(), 80u) << code;
    // rfind starting at position 0 can only match at the start, so this checks that the code
    // begins with the prefix.
    EXPECT_EQ(code.rfind("LSQ1.", 0), 0u);
    table.clearSelection();
    EXPECT_TRUE(sameTable(decoded(code), table));
}

// A code written by this version stays readable by every later one, whatever zlib packs.
TEST(ShowCode, ReadsACodeOfTheFirstVersion) {
    EXPECT_TRUE(sameTable(decoded(FIRST_VERSION_EXAMPLE), exampleTable()));
}

TEST(ShowCode, WhiteSpaceAnywhereIsIgnored) {
    const std::string code = encodeShowCode(distinctSlotsTable(76));
    std::string wrapped;
    for (size_t i = 0; i < code.size(); ++i)
        wrapped += code[i] + std::string(i % 37 == 36 ? "\r\n" : i % 11 == 3 ? " \t" : "");
    EXPECT_TRUE(sameTable(decoded("  \n" + wrapped + "\n"), distinctSlotsTable(76)));
}

// One way to spoil a valid code: damage makes the bad text, fault is the refusal expected, saying
// must occur in the refusal's text, and name becomes the test name.
struct Damage {
    const char* name;
    std::string (*damage)(const std::string& code);
    ShowCodeFault fault;
    const char* saying; // a piece of the reason
};

std::string withCount(int count) {
    SequenceTable table = exampleTable();
    table.setActiveSlots(count);
    return encodeShowCode(table);
}

std::string changedAt(std::string code, size_t at) {
    // Swapping in 'A' or 'B' always gives a different character that valid codes also use, so only
    // the checksum can notice.
    code[at] = code[at] == 'A' ? 'B' : 'A';
    return code;
}

// Cuts of 8, 9 and 10 characters, and a cut to the prefix plus 9 characters, are all cut short;
// only appended text is too long. The prefix check is exact: lower case, a missing version digit
// or other text is a wrong prefix, while LSQ2 is reported as newer. Counts 0 and 77 are encoded
// from real tables, so the decoder's own range check has to refuse them.
const Damage DAMAGES[] = {
    {"oneCharacterChanged", [](const std::string& c) { return changedAt(c, c.size() / 2); },
     ShowCodeFault::checksum, "checksum"},
    {"lastCharacterChanged", [](const std::string& c) { return changedAt(c, c.size() - 1); },
     ShowCodeFault::checksum, "checksum"},
    {"cutShort", [](const std::string& c) { return c.substr(0, c.size() - 8); },
     ShowCodeFault::length, "cut short"},
    {"cutShortMidGroup", [](const std::string& c) { return c.substr(0, c.size() - 9); },
     ShowCodeFault::length, "cut short"},
    {"cutShortByTwoMidGroup", [](const std::string& c) { return c.substr(0, c.size() - 10); },
     ShowCodeFault::length, "cut short"},
    {"cutToOneCharacterOfAGroup", [](const std::string& c) { return c.substr(0, 5 + 9); },
     ShowCodeFault::length, "cut short"},
    {"onlyThePrefix", [](const std::string&) { return std::string("LSQ1."); },
     ShowCodeFault::length, "cut short"},
    {"tooLong", [](const std::string& c) { return c + "AAAA"; }, ShowCodeFault::length, "too long"},
    {"wrongPrefix", [](const std::string& c) { return "XSQ" + c.substr(3); },
     ShowCodeFault::wrongPrefix, "begins with LSQ1."},
    {"lowerCasePrefix", [](const std::string& c) { return "lsq" + c.substr(3); },
     ShowCodeFault::wrongPrefix, "begins with LSQ1."},
    {"noVersion", [](const std::string& c) { return "LSQ" + c.substr(4); },
     ShowCodeFault::wrongPrefix, "begins with LSQ1."},
    {"sequenceFileText", [](const std::string&) { return std::string("LumaStrand Octet"); },
     ShowCodeFault::wrongPrefix, "begins with LSQ1."},
    {"newerVersion", [](const std::string& c) { return "LSQ2" + c.substr(4); },
     ShowCodeFault::newerVersion, "newer version"},
    {"padding", [](const std::string& c) { return c + "=="; }, ShowCodeFault::padding, "padding"},
    {"nonAscii", [](const std::string& c) { return c.substr(0, 9) + "\xC3\xA9" + c.substr(9); },
     ShowCodeFault::notAscii, "ASCII"},
    {"controlCharacter", [](const std::string& c) { return c.substr(0, 9) + '\x01' + c.substr(9); },
     ShowCodeFault::notAscii, "ASCII"},
    {"standardBase64", [](const std::string& c) { return c.substr(0, 9) + "+" + c.substr(10); },
     ShowCodeFault::badCharacter, "'+'"},
    {"activeCountZero", [](const std::string&) { return withCount(0); },
     ShowCodeFault::activeSlotCount, "count 0 is not between 1 and 76"},
    {"activeCount77", [](const std::string&) { return withCount(77); },
     ShowCodeFault::activeSlotCount, "count 77 is not between 1 and 76"},
};

class DamagedCode : public testing::TestWithParam<Damage> {};

// Every damage starts from the code of distinctSlotsTable(40), and the refusal must carry both the
// expected fault and a phrase of the reason.
TEST_P(DamagedCode, IsRefusedWithItsReason) {
    const std::string code = GetParam().damage(encodeShowCode(distinctSlotsTable(40)));
    const auto result = decodeShowCode(code);
    const auto* error = std::get_if<ShowCodeError>(&result);
    ASSERT_NE(error, nullptr) << code;
    EXPECT_EQ(error->fault, GetParam().fault) << error->text;
    EXPECT_NE(error->text.find(GetParam().saying), std::string::npos) << error->text;
}

// Each case is named after Damage::name, so those names must stay valid test-name identifiers.
INSTANTIATE_TEST_SUITE_P(ShowCode, DamagedCode, testing::ValuesIn(DAMAGES),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
