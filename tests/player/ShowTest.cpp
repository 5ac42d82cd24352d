/*
 * Checks the player's timing and colour mixing. playback::showOf builds a Show from a memory and a
 * count, and frameAt gives the slot and lamps at a time, starting from a given picture.
 * steadyFrameAt and slotAt give the looping round's view. The cases cover known moments of a
 * three-slot show, edge counts, the time-code table, and a SequenceTable compared with an equal
 * memory.
 */
#include <gtest/gtest.h>

#include "Show.h"
#include "TimeCode.h"

namespace {

using playback::Frame;
using playback::Lamps;
using playback::Milliseconds;
using playback::Show;

using Memory = std::array<SlotData, SLOT_RECORDS>;

// Sets all eight LEDs to one colour, so every lamp can be checked against one expected triple.
SlotData slot(uint8_t red, uint8_t green, uint8_t blue, uint8_t hold, uint8_t fade) {
    SlotData values{};
    for (unsigned led = 0; led < 8; ++led) {
        values[redIndex(led)] = red;
        values[greenIndex(led)] = green;
        values[blueIndex(led)] = blue;
    }
    values[HOLD_INDEX] = hold;
    values[FADE_INDEX] = fade;
    return values;
}

// Red fading in over 1 s and held 0.25 s, green over 0.25 s held 0.5 s, blue at once held
// 0.1 s: one round takes 2.1 s.
Memory threeSlots() {
    Memory memory{};
    memory[0] = slot(15, 0, 0, 2, 4);
    memory[1] = slot(0, 15, 0, 3, 2);
    memory[2] = slot(0, 0, 15, 1, 0);
    memory[3] = slot(15, 15, 15, 1, 1); // beyond the count: never shown
    return memory;
}

struct Moment {
    int elapsed;
    int slot;
    uint8_t red, green, blue; // of LED 0 and, the slots being uniform, of every LED
};

void PrintTo(const Moment& m, std::ostream* os) {
    *os << m.elapsed << " ms";
}

void expectUniform(const Frame& frame, const Moment& m) {
    EXPECT_EQ(frame.slot, m.slot);
    for (unsigned led = 0; led < 8; ++led) {
        EXPECT_EQ(frame.lamps[redIndex(led)], m.red) << "LED " << led;
        EXPECT_EQ(frame.lamps[greenIndex(led)], m.green) << "LED " << led;
        EXPECT_EQ(frame.lamps[blueIndex(led)], m.blue) << "LED " << led;
    }
}

class PlaybackAt : public ::testing::TestWithParam<Moment> {};

TEST_P(PlaybackAt, ShowsTheFadeOrHoldOfItsSlot) {
    const Moment m = GetParam();
    const Show show = playback::showOf(threeSlots(), 3);
    EXPECT_EQ(show.round, Milliseconds(2100));
    expectUniform(playback::frameAt(show, Lamps{}, Milliseconds(m.elapsed)), m);
}

// Slot 1 begins at 1250 ms, so its 250 ms fade is half done at 1375, and slot 2 begins at 2000.
// Colour 15 shows as 255, and fades mix linearly: halfway from 0 to 255 gives 128 on the rising
// side and 127 on the falling one. At 2100 the round restarts, and slot 0 fades from the last
// slot's blue instead of from black. 21000 + 1375 is ten rounds later, so it matches 1375.
INSTANTIATE_TEST_SUITE_P(ThreeSlots, PlaybackAt,
                         ::testing::Values(Moment{0, 0, 0, 0, 0},        // from black
                                           Moment{500, 0, 128, 0, 0},    // half the fade
                                           Moment{1000, 0, 255, 0, 0},   // fade done
                                           Moment{1249, 0, 255, 0, 0},   // end of hold
                                           Moment{1250, 1, 255, 0, 0},   // next slot begins
                                           Moment{1375, 1, 127, 128, 0}, // half way to green
                                           Moment{1500, 1, 0, 255, 0},   // held
                                           Moment{2000, 2, 0, 0, 255},   // fade 0: at once
                                           Moment{2100, 0, 0, 0, 255},   // round again...
                                           Moment{2600, 0, 128, 0, 127}, // ...from blue
                                           Moment{21000 + 1375, 1, 127, 128, 0}));

// The steady round fades slot 0 in from the last slot from its very start, and wraps both ways.
class SteadyAt : public ::testing::TestWithParam<Moment> {};

TEST_P(SteadyAt, FadesSlotZeroInFromTheLastSlot) {
    const Moment m = GetParam();
    const Show show = playback::showOf(threeSlots(), 3);
    expectUniform(playback::steadyFrameAt(show, Milliseconds(m.elapsed)), m);
    EXPECT_EQ(playback::slotAt(show, Milliseconds(m.elapsed)), m.slot);
}

// At 0, slot 0 already shows the blue of slot 2, the round's last slot. -100 wraps to 2000, which
// is inside slot 2.
INSTANTIATE_TEST_SUITE_P(ThreeSlots, SteadyAt,
                         ::testing::Values(Moment{0, 0, 0, 0, 255}, Moment{500, 0, 128, 0, 127},
                                           Moment{1375, 1, 127, 128, 0}, Moment{2099, 2, 0, 0, 255},
                                           Moment{2100 + 500, 0, 128, 0, 127},
                                           Moment{-100, 2, 0, 0, 255}));

TEST(Playback, TheFirstFadeStartsFromTheColoursShown) {
    Lamps start{};
    start[0] = 200; // red of LED 0
    const Frame frame =
        playback::frameAt(playback::showOf(threeSlots(), 3), start, Milliseconds(250));
    EXPECT_EQ(frame.lamps[0], 214); // a quarter of the way from 200 to 255
    // Index 1 starts at 0 and also heads for 255: a quarter of the way is 63.75, rounded to 64.
    EXPECT_EQ(frame.lamps[1], 64);
}

TEST(Playback, ACountOfOneHoldsOneSlot) {
    const Show show = playback::showOf(threeSlots(), 1);
    // The round is slot 0's 1250 ms, and each new round fades slot 0 in from its own red. The
    // lamps therefore stay at 255 from 1250 on.
    for (int elapsed : {1250, 1251, 2600, 100000}) {
        const Frame frame = playback::frameAt(show, Lamps{}, Milliseconds(elapsed));
        EXPECT_EQ(frame.slot, 0) << elapsed;
        EXPECT_EQ(frame.lamps[0], 255) << elapsed;
        EXPECT_EQ(frame.lamps[8], 0) << elapsed;
    }
}

TEST(Playback, CountsWithoutAnythingToTime) {
    Memory memory = threeSlots();
    Lamps start{};
    start[5] = 77;
    const Show none = playback::showOf(memory, 0);
    // A count of 0 gives slot -1 and leaves the starting lamps as they are.
    EXPECT_EQ(playback::frameAt(none, start, Milliseconds(5000)).slot, -1);
    EXPECT_EQ(playback::frameAt(none, start, Milliseconds(5000)).lamps, start);
    EXPECT_EQ(playback::slotAt(none, Milliseconds(5000)), -1);

    // Instant slots only: one still picture of the last one, instead of the loop spinning.
    memory[0] = slot(1, 0, 0, 0, 0);
    memory[1] = slot(2, 0, 0, 0, 0);
    // Both slots take no time, so the Show is still and both views show slot 1, whose colour 2
    // shows as 34.
    const Show still = playback::showOf(memory, 2);
    EXPECT_TRUE(still.still());
    for (const Frame& frame : {playback::frameAt(still, start, Milliseconds(5000)),
                               playback::steadyFrameAt(still, Milliseconds(5000))}) {
        EXPECT_EQ(frame.slot, 1);
        EXPECT_EQ(frame.lamps[0], 34);
    }

    // A count past the memory plays the 76 slots.
    memory = Memory{};
    // Every other slot is zero and takes no time, so the round is slot 75's 100 ms and 7550 ms
    // falls 50 ms into it. A count of 255 must therefore reach slot 75.
    memory[75] = slot(15, 15, 15, 1, 0);
    EXPECT_EQ(
        playback::frameAt(playback::showOf(memory, 255), start, Milliseconds(75 * 100 + 50)).slot,
        75);
}

TEST(Playback, TimeCodesAsTheTimeListNamesThem) {
    const int expected[16] = {0,     100,   250,   500,    1000,   2500,   5000,   10000,
                              15000, 30000, 60000, 150000, 300000, 600000, 900000, 1800000};
    // With a single slot and fade 0, the round equals that slot's hold, so each code's round in
    // milliseconds is checked against the list.
    for (uint8_t code = 0; code < 16; ++code) {
        Memory memory{};
        memory[0] = slot(0, 0, 0, code, 0);
        EXPECT_EQ(playback::showOf(memory, 1).round.count(), expected[code])
            << TIME_CODES[code].label;
    }
    // Colour codes step by 17: 8 shows as 136, just as 15 shows as 255 and 2 as 34.
    EXPECT_EQ(playback::slotLamps(slot(8, 0, 0, 0, 0))[0], 136);
}

TEST(Playback, TheEditorsTablePlaysAsTheLightsMemory) {
    SequenceTable table;
    Memory memory{};
    table.setActiveSlots(3);
    // The table and the memory get the same colours and times. Holds of codes 1, 2 and 3 with
    // fades 3, 2 and 1 give a 1700 ms round, which is sampled every 37 ms, 46 times.
    for (unsigned s = 0; s < 3; ++s) {
        for (unsigned led = 0; led < 8; ++led) {
            const uint8_t r = uint8_t((s * 5 + led) % 16), g = uint8_t((s + led * 3) % 16),
                          b = uint8_t((s * 7 + led * 2) % 16);
            table.setColor(s, led, r, g, b);
            memory[s][redIndex(led)] = r;
            memory[s][greenIndex(led)] = g;
            memory[s][blueIndex(led)] = b;
        }
        table.setHold(s, uint8_t(s + 1));
        table.setFade(s, uint8_t(3 - s));
        memory[s][HOLD_INDEX] = uint8_t(s + 1);
        memory[s][FADE_INDEX] = uint8_t(3 - s);
    }
    const Show fromTable = playback::showOf(table);
    const Show fromMemory = playback::showOf(memory, 3);
    ASSERT_EQ(fromTable.round, fromMemory.round);
    for (int t = 0; t < fromTable.round.count(); t += 37)
        EXPECT_EQ(playback::steadyFrameAt(fromTable, Milliseconds(t)).lamps,
                  playback::steadyFrameAt(fromMemory, Milliseconds(t)).lamps)
            << t;
}

} // namespace
