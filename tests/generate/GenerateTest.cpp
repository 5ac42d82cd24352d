/*
 * These tests check the sequence generators. The first confirms the table of twelve generators.
 * Random rounds check that any allowed settings write only inside their slot range and LED mask
 * and keep every level and code below 16. Further tests check that defaults raise no flash
 * warning, that a close chase is reported as flashing, and that seeds make output repeatable but
 * different per seed. Table-driven cases check how chosen settings look in one slot. noisyTable
 * and randomSettings draw from one seeded Random, so a failing round repeats.
 */
#include "Generate.h"
#include "CommandLine.h"
#include "Random.h"
#include "SequenceText.h"

#include <gtest/gtest.h>

#include <bit>

using namespace generate;

namespace {

// A table with something different in every cell and slot, so that a write anywhere shows.
SequenceTable noisyTable(Random& random) {
    SequenceTable table;
    for (unsigned slot = 0; slot < SLOT_COUNT; ++slot) {
        for (unsigned led = 0; led < CELL_COUNT; ++led)
            table.setColor(slot, led, uint8_t(random.below(16)), uint8_t(random.below(16)),
                           uint8_t(random.below(16)));
        // Hold and fade codes are drawn from 0..15, the same range as the colour levels.
        table.setHold(slot, uint8_t(random.below(16)));
        table.setFade(slot, uint8_t(random.below(16)));
    }
    // The active count is drawn from 1..SLOT_COUNT and is never 0.
    table.setActiveSlots(int32_t(1 + random.below(SLOT_COUNT)));
    return table;
}

// Any settings the declaration allows, over any range and set of LEDs.
Settings randomSettings(const GeneratorDeclaration& generator, Random& random) {
    Settings settings = defaultSettings(generator);
    // first is drawn from 0..SLOT_COUNT-1 and count from 1..SLOT_COUNT-first, so the range never
    // passes the table's end. For example, with 76 slots and first 70, count is 1..6.
    settings.range.first = random.below(SLOT_COUNT);
    settings.range.count = 1 + random.below(SLOT_COUNT - settings.range.first);
    // The LED mask is drawn from 1..255, so at least one LED is always chosen.
    settings.range.leds = uint8_t(1 + random.below(255));
    for (size_t i = 0; i < generator.parameters.size(); ++i) {
        const ParameterDeclaration& parameter = generator.parameters[i];
        // The span includes both ends, so drawn lies in lowest..highest. For a colours parameter,
        // drawn is the number of colours.
        const unsigned span = unsigned(parameter.highest - parameter.lowest + 1);
        const int drawn = parameter.lowest + int(random.below(span));
        if (parameter.kind == ParameterKind::colours) {
            settings.colours.resize(size_t(drawn));
            for (Levels& colour : settings.colours)
                colour = {uint8_t(random.below(16)), uint8_t(random.below(16)),
                          uint8_t(random.below(16))};
        } else {
            // values is indexed like parameters; a colours entry keeps its default value there.
            settings.values[i] = drawn;
        }
    }
    return settings;
}

std::string cellText(const SequenceTable& table, unsigned slot, unsigned led) {
    uint8_t r = 0, g = 0, b = 0;
    table.getColor(slot, led, r, g, b);
    return std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b);
}

} // namespace

TEST(Generators, AreTheTwelveNamedOnes) {
    std::vector<std::string_view> names;
    for (const GeneratorDeclaration& generator : generatorTable())
        names.push_back(generator.name);
    EXPECT_EQ(names, (std::vector<std::string_view>{"solid", "gradient", "rainbow", "chase",
                                                    "comet", "scanner", "breathe", "twinkle",
                                                    "fire", "alternate", "blink", "cycle"}));
}

// Over many random settings: only the asked range and LEDs change, every value written is a
// level or a code, and the count changes only when asked.
TEST(Generators, WriteOnlyTheirRangeAndLedsInRange) {
    Random random(2026);
    for (int round = 0; round < 400; ++round) {
        for (const GeneratorDeclaration& generator : generatorTable()) {
            const Settings settings = randomSettings(generator, random);
            ASSERT_EQ(settingsProblem(generator, settings), "") << generator.name;
            const SequenceTable before = noisyTable(random);
            SequenceTable after = before;
            // Half the rounds, on average, also ask for the last slot to be set.
            const bool setLast = random.chance(50);
            generateInto(after, generator, settings, setLast);
            const Range& range = settings.range;
            SCOPED_TRACE(std::string(generator.name) + " slots " + slotsText(range) + " leds " +
                         ledsText(range.leds));
            for (unsigned slot = 0; slot < SLOT_COUNT; ++slot) {
                const bool inRange = slot >= range.first && slot < range.first + range.count;
                for (unsigned led = 0; led < CELL_COUNT; ++led) {
                    uint8_t r = 0, g = 0, b = 0;
                    after.getColor(slot, led, r, g, b);
                    ASSERT_TRUE(r < 16 && g < 16 && b < 16) << slot << "/" << led;
                    // Bit led of the mask selects that LED. Any cell outside the range or the mask
                    // must be unchanged.
                    if (!inRange || !(range.leds & (1u << led))) {
                        ASSERT_EQ(cellText(after, slot, led), cellText(before, slot, led))
                            << "slot " << slot << " LED " << led;
                    }
                }
                ASSERT_LT(after.getHold(slot), 16);
                ASSERT_LT(after.getFade(slot), 16);
                if (!inRange) {
                    ASSERT_EQ(after.getHold(slot), before.getHold(slot)) << slot;
                    ASSERT_EQ(after.getFade(slot), before.getFade(slot)) << slot;
                }
            }
            // With setLast, the active count becomes first plus count; for example, slots 12 to 43
            // give 44. Otherwise the count is unchanged.
            ASSERT_EQ(after.getActiveSlots(),
                      setLast ? int32_t(range.first + range.count) : before.getActiveSlots());
        }
    }
}

// With the defaults, alone in a new sequence as the tool makes it, no generator flashes, whatever
// the seed.
TEST(Generators, DefaultsNeverFlash) {
    for (const GeneratorDeclaration& generator : generatorTable()) {
        const int seedIndex = parameterIndex(generator, "seed");
        // Seeded generators are tried with 300 seeds, the others once.
        for (int seed = 0; seed < (seedIndex < 0 ? 1 : 300); ++seed) {
            Settings settings = defaultSettings(generator);
            if (seedIndex >= 0)
                settings.values[size_t(seedIndex)] = seed * 7919;
            SequenceTable table;
            const Generated generated = generateInto(table, generator, settings, true);
            ASSERT_EQ(generated.warning, "") << generator.name << " seed " << seed * 7919;
        }
    }
}

TEST(Generators, FlashingSettingsAreFound) {
    const GeneratorDeclaration& chase = *findGenerator("chase");
    Settings settings = defaultSettings(chase);
    // Only LEDs 0 and 1 are used (mask 0b11).
    settings.range.leds = 0b11;
    settings.values[size_t(parameterIndex(chase, "width"))] = 1;
    settings.values[size_t(parameterIndex(chase, "fade"))] =
        1; // two LEDs swapping ten times a second
    fitLength(chase, settings);
    SequenceTable table;
    const Generated generated = generateInto(table, chase, settings, true);
    ASSERT_FALSE(generated.flashes.empty());
    // The warning must name the flashing slots in the form the test expects, with an en dash.
    EXPECT_NE(generated.warning.find("slots 0–1"), std::string::npos) << generated.warning;
}

TEST(Generators, SeedsChangeOnlyTheSeededPatterns) {
    for (const GeneratorDeclaration& generator : generatorTable()) {
        const int seedIndex = parameterIndex(generator, "seed");
        if (seedIndex < 0)
            continue;
        Settings settings = defaultSettings(generator);
        SequenceTable first, again, other;
        generateInto(first, generator, settings, true);
        generateInto(again, generator, settings, true);
        // The seed 2 must differ from the default seed for this check to hold.
        settings.values[size_t(seedIndex)] = 2;
        generateInto(other, generator, settings, true);
        EXPECT_EQ(formatSequence(first), formatSequence(again)) << generator.name;
        EXPECT_NE(formatSequence(first), formatSequence(other)) << generator.name;
    }
}

// What a pattern looks like in one slot: the 8 LEDs' colours, then its hold and fade codes.
struct LookCase {
    std::string generator;
    std::vector<std::pair<std::string, std::string>> parameters;
    unsigned slot;
    std::string row;
};

class PatternLook : public ::testing::TestWithParam<LookCase> {};

TEST_P(PatternLook, InOneSlot) {
    const LookCase& look = GetParam();
    const GeneratorDeclaration& generator = *findGenerator(look.generator);
    Settings settings = defaultSettings(generator);
    for (const auto& [name, text] : look.parameters)
        ASSERT_EQ(setParameter(generator, settings, name, text).text, "") << name;
    // fitLength runs only when no slots were given, so an explicit range stays as written.
    if (std::none_of(look.parameters.begin(), look.parameters.end(),
                     [](const auto& p) { return p.first == "slots"; }))
        fitLength(generator, settings);
    SequenceTable table;
    generateInto(table, generator, settings, true);
    std::string row;
    for (unsigned led = 0; led < CELL_COUNT; ++led) {
        uint8_t r = 0, g = 0, b = 0;
        table.getColor(look.slot, led, r, g, b);
        row += colourText({r, g, b}) + " ";
    }
    // The hold and fade codes are one character each and are appended without a space, as in "04".
    row += timeCodeText(table.getHold(look.slot)) + timeCodeText(table.getFade(look.slot));
    EXPECT_EQ(row, look.row);
}

using P = std::vector<std::pair<std::string, std::string>>;
// Each row lists the eight LED colours, then the hold and fade codes. For example, a gradient from
// F00 to 00F across the LEDs steps down red and up blue.
INSTANTIATE_TEST_SUITE_P(
    Generators, PatternLook,
    ::testing::Values(
        LookCase{"solid", {{"colours", "F80"}}, 0, "F80 F80 F80 F80 F80 F80 F80 F80 04"},
        LookCase{"gradient", {}, 15, "000 000 000 000 000 000 000 000 03"},
        LookCase{"gradient", {}, 8, "777 777 777 777 777 777 777 777 03"},
        LookCase{"gradient",
                 {{"across", "leds"}, {"colours", "F00,00F"}},
                 0,
                 "F00 D02 B04 906 609 40B 20D 00F 03"},
        LookCase{"gradient",
                 {{"colours", "F00,0F0,00F"}, {"slots", "0-4"}},
                 2,
                 "0F0 0F0 0F0 0F0 0F0 0F0 0F0 0F0 03"},
        LookCase{"rainbow", {}, 0, "F00 FB0 7F0 0F4 0FF 04F 80F F0B 02"},
        LookCase{"rainbow",
                 {{"brightness", "5"}, {"spread", "0"}},
                 0,
                 "500 500 500 500 500 500 500 500 02"},
        LookCase{"chase", {}, 7, "FFF 000 000 000 000 000 000 FFF 02"},
        LookCase{"chase",
                 {{"direction", "backward"}, {"width", "3"}},
                 0,
                 "000 000 000 000 000 FFF FFF FFF 02"},
        LookCase{"chase", {{"direction", "bounce"}}, 7, "000 000 000 000 000 FFF FFF 000 02"},
        LookCase{"chase",
                 {{"leds", "2-5"}, {"colours", "0F0"}},
                 3,
                 "000 000 0F0 000 000 0F0 000 000 02"},
        LookCase{"comet", {}, 1, "BBB FFF 000 000 000 000 444 888 11"},
        LookCase{"scanner", {}, 8, "000 000 000 000 000 000 FFF AAA 11"},
        LookCase{"breathe", {{"colours", "00F"}}, 1, "000 000 000 000 000 000 000 000 05"},
        LookCase{"alternate", {{"group", "2"}}, 1, "000 000 FFF FFF 000 000 FFF FFF 31"},
        LookCase{"blink", {{"count", "2"}}, 2, "FFF FFF FFF FFF FFF FFF FFF FFF 20"},
        LookCase{"blink", {{"count", "2"}}, 3, "000 000 000 000 000 000 000 000 50"},
        LookCase{"cycle",
                 {{"colours", "F00,0F0,00F"}, {"slots", "0-9"}},
                 4,
                 "0F0 0F0 0F0 0F0 0F0 0F0 0F0 0F0 34"}));
