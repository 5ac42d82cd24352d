#include "HexDigit.h"
#include "SequenceFile.h"

#include <gtest/gtest.h>

// What a character is worth in a sequence file (anything but a digit is 0 there) and in the
// virtual device's memory file (anything but a digit is an error, -1 here).
struct DigitCase {
    char character;
    uint8_t sequenceValue;
    int memoryValue;
};

class HexDigitValue : public testing::TestWithParam<DigitCase> {};

TEST_P(HexDigitValue, GivesDigitValueOrZero) {
    EXPECT_EQ(hexDigitValue(GetParam().character), GetParam().sequenceValue)
        << "character code " << int(GetParam().character);
    const std::optional<uint8_t> memoryDigit =
        hexDigit(GetParam().character, HexLetters::eitherCase);
    EXPECT_EQ(memoryDigit ? int(*memoryDigit) : -1, GetParam().memoryValue)
        << "character code " << int(GetParam().character);
}

// Lower-case letters are digits only in the memory file; the characters next to the digit ranges
// are none anywhere.
INSTANTIATE_TEST_SUITE_P(
    Characters, HexDigitValue,
    testing::Values(DigitCase{'0', 0, 0}, DigitCase{'5', 5, 5}, DigitCase{'9', 9, 9},
                    DigitCase{'A', 10, 10}, DigitCase{'C', 12, 12}, DigitCase{'F', 15, 15},
                    DigitCase{'a', 0, 10}, DigitCase{'f', 0, 15}, DigitCase{'G', 0, -1},
                    DigitCase{'g', 0, -1}, DigitCase{'`', 0, -1}, DigitCase{'/', 0, -1},
                    DigitCase{':', 0, -1}, DigitCase{'@', 0, -1}, DigitCase{' ', 0, -1},
                    DigitCase{'-', 0, -1}, DigitCase{'\0', 0, -1}, DigitCase{char(0xC1), 0, -1},
                    DigitCase{char(0xFF), 0, -1}));

struct NameCase {
    const char* path;
    const char* expected;
};

class WithSequenceExtension : public testing::TestWithParam<NameCase> {};

TEST_P(WithSequenceExtension, ReplacesOrAppendsExtensionOfLastComponent) {
    EXPECT_EQ(withSequenceExtension(GetParam().path), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, WithSequenceExtension,
    testing::Values(NameCase{"song.txt", "song.lsSeq"}, NameCase{"song", "song.lsSeq"},
                    NameCase{"a.b.c", "a.b.lsSeq"}, NameCase{"song.lsSeq", "song.lsSeq"},
                    NameCase{"song.", "song.lsSeq"}, NameCase{".hidden", ".lsSeq"},
                    NameCase{"/home/me/my.songs/song", "/home/me/my.songs/song.lsSeq"},
                    NameCase{"my.songs/song.txt", "my.songs/song.lsSeq"},
                    NameCase{"/tmp/", "/tmp/.lsSeq"}, NameCase{"", ".lsSeq"}));
