/*
 * Checks playback::flashStretches and flashWarning on small shows built from Step lists. showOf
 * turns each Step into one memory slot, with its colour on the LEDs in its mask. Each
 * parameterised case lists the stretches expected, in order: kind, first and last slot, LED mask
 * and whether the whole round flashes. It also gives the exact warning text, which is empty when
 * nothing flashes.
 */
#include <gtest/gtest.h>

#include "FlashCheck.h"

#include <string>
#include <vector>

namespace {

using playback::FlashKind;
using playback::FlashStretch;

struct Step {
    uint8_t red, green, blue;
    uint8_t hold, fade;  // codes: 1 is 0.1 s, 2 0.25 s, 4 1 s, 7 10 s
    uint8_t leds = 0xFF; // the LEDs that show the colour; the others stay dark
};

struct Expected {
    FlashKind kind;
    int firstSlot, lastSlot;
    uint8_t leds;
    bool wholeRound;
};

struct FlashCase {
    const char* name;
    std::vector<Step> steps;
    std::vector<Expected> stretches;
    const char* warning;
};

// Lets gtest print a failing case by its name instead of its bytes.
void PrintTo(const FlashCase& c, std::ostream* os) {
    *os << c.name;
}

// Slots past steps.size() stay zero and lie outside the count passed to playback::showOf. An LED
// outside the mask keeps all three channels at 0.
playback::Show showOf(const std::vector<Step>& steps) {
    std::array<SlotData, SLOT_RECORDS> slots{};
    for (size_t i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        for (unsigned led = 0; led < LED_COUNT; ++led) {
            if (!(step.leds & (1u << led)))
                continue;
            slots[i][redIndex(led)] = step.red;
            slots[i][greenIndex(led)] = step.green;
            slots[i][blueIndex(led)] = step.blue;
        }
        slots[i][HOLD_INDEX] = step.hold;
        slots[i][FADE_INDEX] = step.fade;
    }
    return playback::showOf(slots, unsigned(steps.size()));
}

const Step RED{15, 0, 0, 1, 0}, WHITE{15, 15, 15, 1, 0}, BLACK{0, 0, 0, 1, 0};

// Seven changes: dark held 10 s, then six blinks of 0.1 s and a last white held 1 s.
std::vector<Step> burst(int changes) {
    // Slot 0 is dark, held with code 7. The changes that follow alternate white and black,
    // starting with white. burst(7) ends on white in slot 7 and is flagged as slots 1 to 7.
    // burst(6) ends on black in slot 6 and is not flagged.
    std::vector<Step> steps{{0, 0, 0, 7, 0}};
    for (int i = 0; i < changes; ++i)
        steps.push_back(i % 2 == 0 ? WHITE : BLACK);
    steps.back().hold = 4;
    return steps;
}

class FlashTable : public ::testing::TestWithParam<FlashCase> {};

TEST_P(FlashTable, FlagsTheStretchesThatFlashMoreThanThreeTimesASecond) {
    const FlashCase& c = GetParam();
    const playback::Show show = showOf(c.steps);
    const std::vector<FlashStretch> found = playback::flashStretches(show);
    ASSERT_EQ(found.size(), c.stretches.size());
    for (size_t i = 0; i < found.size(); ++i) {
        EXPECT_EQ(found[i].kind, c.stretches[i].kind) << i;
        EXPECT_EQ(found[i].firstSlot, c.stretches[i].firstSlot) << i;
        EXPECT_EQ(found[i].lastSlot, c.stretches[i].lastSlot) << i;
        EXPECT_EQ(int(found[i].leds), int(c.stretches[i].leds)) << i;
        EXPECT_EQ(found[i].wholeRound, c.stretches[i].wholeRound) << i;
        EXPECT_GE(found[i].begin.count(), 0);
        // Every stretch must begin at a moment within one round.
        EXPECT_LT(found[i].begin, show.round);
    }
    EXPECT_EQ(playback::flashWarning(found, show.active.size()), c.warning);
}

std::vector<Step> wrapping() {
    // Four blinks at the end of the round and four at its start, a long calm between.
    std::vector<Step> steps{WHITE, BLACK, WHITE, {0, 0, 0, 7, 0}, WHITE, BLACK, WHITE, BLACK};
    return steps;
}

std::vector<Step> named() {
    // Slots 0 to 3 are long holds, with slot 1 a dim grey fading in and out. Slots 4 to 9
    // alternate white on LED 2 only (mask 0x04) with black, and slots 10 and 11 hold that white.
    // The other LEDs stay black, so the stretch from slot 4 to 10 has mask 0x04. Slot 11 is left
    // out because it matches slot 10.
    std::vector<Step> steps{{0, 0, 0, 7, 0}, {3, 3, 3, 7, 4}, {0, 0, 0, 7, 4}, {0, 0, 0, 7, 0}};
    for (int i = 0; i < 6; ++i)
        steps.push_back(i % 2 == 0 ? Step{15, 15, 15, 1, 0, 0x04} : Step{0, 0, 0, 1, 0});
    steps.push_back({15, 15, 15, 7, 0, 0x04});
    steps.push_back({15, 15, 15, 7, 0, 0x04});
    return steps;
}

// Each instance is named after its FlashCase::name through the last argument.
INSTANTIATE_TEST_SUITE_P(
    Shows, FlashTable,
    ::testing::Values(
        FlashCase{"RedBlinkFiveASecond",
                  {RED, BLACK},
                  {{FlashKind::general, 0, 1, 0xFF, true}, {FlashKind::red, 0, 1, 0xFF, true}},
                  "may flash more than three times a second in slots 0\u20131"},
        FlashCase{"WhiteBlinkTwiceASecond", {{15, 15, 15, 2, 0}, {0, 0, 0, 2, 0}}, {}, ""},
        FlashCase{"SlowFade", {{15, 15, 15, 0, 4}, {0, 0, 0, 0, 4}}, {}, ""},
        // Green 3 of 15 is 0.14 in linear light, 0.02 decoded as sRGB.
        FlashCase{"DimGreenBlinkInLinearLight",
                  {{0, 3, 0, 1, 0}, BLACK},
                  {{FlashKind::general, 0, 1, 0xFF, true}},
                  "may flash more than three times a second in slots 0\u20131"},
        FlashCase{"GreenTooDimToCount", {{0, 2, 0, 1, 0}, BLACK}, {}, ""},
        // Red 6 of 15 changes luminance by less than a tenth, but is a saturated red.
        FlashCase{"DimRedBlinkFlashesRedOnly",
                  {{6, 0, 0, 1, 0}, BLACK},
                  {{FlashKind::red, 0, 1, 0xFF, true}},
                  "may flash more than three times a second in slots 0\u20131"},
        FlashCase{
            "BrightChangesAboveTheDarkLimit", {{15, 15, 15, 1, 0}, {13, 13, 13, 1, 0}}, {}, ""},
        FlashCase{"ThreeFlashesInASecond", burst(6), {}, ""},
        FlashCase{"MoreThanThreeFlashesInASecond",
                  burst(7),
                  {{FlashKind::general, 1, 7, 0xFF, false}},
                  "may flash more than three times a second in slots 1\u20137"},
        FlashCase{"AcrossTheWrap",
                  wrapping(),
                  {{FlashKind::general, 4, 3, 0xFF, false}},
                  "may flash more than three times a second in slots 4\u20137, 0\u20133"},
        FlashCase{"SlotsAndLedNamed",
                  named(),
                  {{FlashKind::general, 4, 10, 0x04, false}},
                  "may flash more than three times a second in slots 4\u201310"}),
    [](const ::testing::TestParamInfo<FlashCase>& info) { return std::string(info.param.name); });

TEST(FlashCheck, StillAndEmptyShowsDoNotFlash) {
    // Slots with hold and fade 0 take no time, and an empty show has no slots; neither yields a
    // stretch.
    EXPECT_TRUE(playback::flashStretches(showOf({{15, 0, 0, 0, 0}, {0, 0, 0, 0, 0}})).empty());
    EXPECT_TRUE(playback::flashStretches(showOf({})).empty());
}

} // namespace
