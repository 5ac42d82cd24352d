/*
 * These tests check how generator parameters are read from text. Slot ranges must stay within the
 * table. LED lists and ranges become a bit mask and are written back to the same mask. Refusals
 * name the option, the generator and the allowed values, and leave the settings unchanged.
 * toolArguments output read back through setParameter gives the same settings. shellLine quotes
 * only the arguments that need it.
 */
#include "CommandLine.h"

#include <gtest/gtest.h>

using namespace generate;

struct SlotsCase {
    std::string text;
    std::optional<Range> range;
};

class SlotsText : public ::testing::TestWithParam<SlotsCase> {};

TEST_P(SlotsText, ReadsRangesWithinTheTable) {
    // The end is inclusive and Range holds first and count, so "12-43" gives {12, 32}. "0-76" is
    // refused as past the end, and "9-3" is refused as reversed.
    EXPECT_EQ(parseSlots(GetParam().text), GetParam().range);
}

INSTANTIATE_TEST_SUITE_P(
    Parameters, SlotsText,
    ::testing::Values(SlotsCase{"0-75", Range{0, 76}}, SlotsCase{"12-43", Range{12, 32}},
                      SlotsCase{"75", Range{75, 1}}, SlotsCase{"5-5", Range{5, 1}},
                      SlotsCase{"0-76", std::nullopt}, SlotsCase{"9-3", std::nullopt},
                      SlotsCase{"-3", std::nullopt}, SlotsCase{"1-2-3", std::nullopt},
                      SlotsCase{"", std::nullopt}, SlotsCase{"a-b", std::nullopt}));

struct LedsCase {
    std::string text;
    std::optional<uint8_t> mask;
};

class LedsText : public ::testing::TestWithParam<LedsCase> {};

TEST_P(LedsText, ReadsRangesAndListsAndWritesThemBack) {
    const std::optional<uint8_t> mask = parseLeds(GetParam().text);
    EXPECT_EQ(mask, GetParam().mask);
    if (mask) {
        // Writing the mask with ledsText and reading it again must give the same mask. For
        // example, 0x85 is LEDs 0, 2 and 7.
        EXPECT_EQ(parseLeds(ledsText(*mask)), mask);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Parameters, LedsText,
    ::testing::Values(LedsCase{"0-7", 0xFF}, LedsCase{"2-4", 0b11100}, LedsCase{"0,2,7", 0x85},
                      LedsCase{"3", 0b1000}, LedsCase{"8", std::nullopt},
                      LedsCase{"0-8", std::nullopt}, LedsCase{"1,", std::nullopt},
                      LedsCase{"1,,2", std::nullopt}, LedsCase{"", std::nullopt}));

TEST(Parameters, ValuesOutsideTheirDeclarationAreRefusedByName) {
    const GeneratorDeclaration& chase = *findGenerator("chase");
    Settings settings = defaultSettings(chase);
    EXPECT_EQ(setParameter(chase, settings, "width", "9").text,
              "--width: chase takes 1..8, not '9'");
    EXPECT_EQ(setParameter(chase, settings, "direction", "up").text,
              "--direction: chase takes forward|backward|bounce, not 'up'");
    EXPECT_EQ(setParameter(chase, settings, "hold", "10").text,
              "--hold: chase takes 0..F, not '10'");
    EXPECT_EQ(setParameter(chase, settings, "colours", "F00,0F0,00F").text,
              "--colours: chase takes 1..2 colours, not 3");
    // known is false for a name the generator does not take, such as colours for rainbow.
    EXPECT_FALSE(setParameter(chase, settings, "turns", "2").known);
    EXPECT_FALSE(setParameter(*findGenerator("rainbow"), settings, "colours", "F00").known);
    // Nothing refused was stored.
    EXPECT_EQ(settings.values, defaultSettings(chase).values);
    // hold takes one hex digit, lower case included, so "b" stores 11.
    EXPECT_EQ(setParameter(chase, settings, "hold", "b").text, "");
    EXPECT_EQ(value(chase, settings, "hold"), 11);
}

// The editor's command line reads back, through the tool's parameters, to the same settings.
TEST(Parameters, ToolArgumentsReadBackToTheSameSettings) {
    for (const GeneratorDeclaration& generator : generatorTable()) {
        // Each parameter is set to its highest value, with slots 7 to 26 and a mixed LED mask, so
        // that every field is tested away from its default.
        Settings settings = defaultSettings(generator, {1, 2, 3}, {15, 0, 8});
        settings.range = {7, 20, 0b01011010};
        for (size_t i = 0; i < generator.parameters.size(); ++i)
            if (generator.parameters[i].kind != ParameterKind::colours)
                settings.values[i] = generator.parameters[i].highest;
        // The arguments are "generate", then the name, then pairs of "--option" and value, then
        // "-". The loop steps by two from index 2, stops before the last argument, and substr(2)
        // strips the "--".
        const std::vector<std::string> arguments = toolArguments(generator, settings, {});
        ASSERT_EQ(arguments[0], "generate");
        ASSERT_EQ(arguments[1], generator.name);
        ASSERT_EQ(arguments.back(), "-");
        Settings read = defaultSettings(generator);
        for (size_t i = 2; i + 1 < arguments.size(); i += 2)
            ASSERT_EQ(setParameter(generator, read, arguments[i].substr(2), arguments[i + 1]).text,
                      "")
                << arguments[i];
        EXPECT_EQ(read.range, settings.range) << generator.name;
        EXPECT_EQ(read.values, settings.values) << generator.name;
        EXPECT_EQ(read.colours, settings.colours) << generator.name;
    }
}

TEST(Parameters, ShellLineQuotesWhatTheShellWouldSplit) {
    EXPECT_EQ(shellLine({"generate", "rainbow", "--from", "my show's.lsSeq", "-"}),
              "lumastrandctl generate rainbow --from 'my show'\\''s.lsSeq' -");
    EXPECT_EQ(shellLine({"generate", "solid", "--colours", "F00", "a/b-c_1.lsSeq"}),
              "lumastrandctl generate solid --colours F00 a/b-c_1.lsSeq");
    EXPECT_EQ(shellLine({"x", "$HOME", ""}), "lumastrandctl x '$HOME' ''");
}
