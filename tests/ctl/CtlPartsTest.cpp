// The tool's parts that need no light: the command line and the colours.
#include "Arguments.h"
#include "Colours.h"
#include "Json.h"

#include <gtest/gtest.h>

namespace {

TEST(CtlArguments, OptionsStandAnywhere) {
    const ParsedArguments parsed = parseArguments(
        {"--quiet", "download", "--device", "vdev:1", "--force", "-", "--", "--json"});
    // After "--" an option-like word is an operand; here one too many for download.
    EXPECT_EQ(parsed.error, "download: unexpected argument '--json'");
    const ParsedArguments sound =
        parseArguments({"--quiet", "download", "--device=vdev:1", "-", "--force"});
    ASSERT_EQ(sound.error, "");
    EXPECT_EQ(sound.invocation.command, "download");
    EXPECT_EQ(sound.invocation.operands, std::vector<std::string>{"-"});
    EXPECT_EQ(sound.invocation.devicePath, "vdev:1");
    EXPECT_TRUE(sound.invocation.quiet);
    EXPECT_TRUE(sound.invocation.force);
    EXPECT_FALSE(sound.invocation.json);
}

struct ColourCase {
    const char* text;
    std::optional<Levels> levels;
};

class CtlColour : public ::testing::TestWithParam<ColourCase> {};

TEST_P(CtlColour, ReadsLevels) {
    EXPECT_EQ(parseColour(GetParam().text), GetParam().levels);
}

INSTANTIATE_TEST_SUITE_P(
    Ctl, CtlColour,
    ::testing::Values(ColourCase{"000", Levels{0, 0, 0}}, ColourCase{"Fa9", Levels{15, 10, 9}},
                      ColourCase{"off", Levels{0, 0, 0}},
                      // Each channel to the nearest of the levels 0, 17, 34 ... 255.
                      ColourCase{"#ff0811", Levels{15, 0, 1}},
                      ColourCase{"#090819", Levels{1, 0, 1}},
                      ColourCase{"#7F8000", Levels{7, 8, 0}}, ColourCase{"GGG", std::nullopt},
                      ColourCase{"0F", std::nullopt}, ColourCase{"0F00", std::nullopt},
                      ColourCase{"FF0000", std::nullopt}, ColourCase{"#FF00GG", std::nullopt},
                      ColourCase{"OFF", std::nullopt}, ColourCase{"", std::nullopt}),
    [](const auto& info) {
        std::string name;
        for (const char c : std::string(info.param.text))
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return "c" + std::to_string(info.index) + "_" + name;
    });

TEST(CtlJson, EscapesWhatAStringMayNotHold) {
    EXPECT_EQ(jsonString("a\"b\\c\n\x01"), "\"a\\\"b\\\\c\\n\\u0001\"");
}

} // namespace
