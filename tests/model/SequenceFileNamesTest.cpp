#include "SequenceFile.h"

#include <gtest/gtest.h>

struct DigitCase {
    char character;
    uint8_t value;
};

class HexDigitValue : public testing::TestWithParam<DigitCase> {};

TEST_P(HexDigitValue, GivesDigitValueOrZero) {
    EXPECT_EQ(hexDigitValue(GetParam().character), GetParam().value)
        << "character code " << int(GetParam().character);
}

// Lower-case letters are not digits; neither are the characters next to the digit ranges.
INSTANTIATE_TEST_SUITE_P(Characters, HexDigitValue,
                         testing::Values(DigitCase{'0', 0}, DigitCase{'5', 5}, DigitCase{'9', 9},
                                         DigitCase{'A', 10}, DigitCase{'C', 12}, DigitCase{'F', 15},
                                         DigitCase{'a', 0}, DigitCase{'f', 0}, DigitCase{'G', 0},
                                         DigitCase{'/', 0}, DigitCase{':', 0}, DigitCase{'@', 0},
                                         DigitCase{' ', 0}, DigitCase{'-', 0}, DigitCase{'\0', 0},
                                         DigitCase{char(0xC1), 0}, DigitCase{char(0xFF), 0}));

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
