#include <gtest/gtest.h>

#include "Playback.h"

namespace {

using vlight::Frame;
using vlight::Lamps;
using vlight::Milliseconds;

vdev::SlotValues slot(uint8_t red, uint8_t green, uint8_t blue, uint8_t hold, uint8_t fade) {
    vdev::SlotValues values{};
    for (unsigned led = 0; led < 8; ++led) {
        values[led] = red;
        values[8 + led] = green;
        values[16 + led] = blue;
    }
    values[24] = hold;
    values[25] = fade;
    return values;
}

// Red fading in over 1 s and held 0.25 s, green over 0.25 s held 0.5 s, blue at once held
// 0.1 s: one round takes 2.1 s.
vdev::StoredState threeSlots() {
    vdev::StoredState memory;
    memory.slots[0] = slot(15, 0, 0, 2, 4);
    memory.slots[1] = slot(0, 15, 0, 3, 2);
    memory.slots[2] = slot(0, 0, 15, 1, 0);
    memory.slots[3] = slot(15, 15, 15, 1, 1); // beyond the count: never shown
    memory.count = 3;
    return memory;
}

struct Moment {
    int elapsed;
    int slot;
    uint8_t red, green, blue; // of LED 0 and, the slots being uniform, of every LED
};

class PlaybackAt : public ::testing::TestWithParam<Moment> {};

TEST_P(PlaybackAt, ShowsTheFadeOrHoldOfItsSlot) {
    const Moment m = GetParam();
    const Frame frame = vlight::frameAt(threeSlots(), Lamps{}, Milliseconds(m.elapsed));
    EXPECT_EQ(frame.slot, m.slot);
    for (unsigned led = 0; led < 8; ++led) {
        EXPECT_EQ(frame.lamps[led], m.red) << "LED " << led;
        EXPECT_EQ(frame.lamps[8 + led], m.green) << "LED " << led;
        EXPECT_EQ(frame.lamps[16 + led], m.blue) << "LED " << led;
    }
}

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

TEST(Playback, TheFirstFadeStartsFromTheColoursShown) {
    Lamps start{};
    start[0] = 200; // red of LED 0
    const Frame frame = vlight::frameAt(threeSlots(), start, Milliseconds(250));
    EXPECT_EQ(frame.lamps[0], 214); // a quarter of the way from 200 to 255
    EXPECT_EQ(frame.lamps[1], 64);
}

TEST(Playback, ACountOfOneHoldsOneSlot) {
    vdev::StoredState memory = threeSlots();
    memory.count = 1;
    for (int elapsed : {1250, 1251, 2600, 100000}) {
        const Frame frame = vlight::frameAt(memory, Lamps{}, Milliseconds(elapsed));
        EXPECT_EQ(frame.slot, 0) << elapsed;
        EXPECT_EQ(frame.lamps[0], 255) << elapsed;
        EXPECT_EQ(frame.lamps[8], 0) << elapsed;
    }
}

TEST(Playback, CountsWithoutAnythingToTime) {
    vdev::StoredState memory = threeSlots();
    Lamps start{};
    start[5] = 77;
    memory.count = 0;
    EXPECT_EQ(vlight::frameAt(memory, start, Milliseconds(5000)).slot, -1);
    EXPECT_EQ(vlight::frameAt(memory, start, Milliseconds(5000)).lamps, start);

    // Instant slots only: the last one stays lit instead of the loop spinning.
    memory.slots[0] = slot(1, 0, 0, 0, 0);
    memory.slots[1] = slot(2, 0, 0, 0, 0);
    memory.count = 2;
    const Frame frame = vlight::frameAt(memory, start, Milliseconds(5000));
    EXPECT_EQ(frame.slot, 1);
    EXPECT_EQ(frame.lamps[0], 34);

    // A count past the memory plays the 76 slots.
    memory = vdev::StoredState{};
    memory.count = 255;
    memory.slots[75] = slot(15, 15, 15, 1, 0);
    EXPECT_EQ(vlight::frameAt(memory, start, Milliseconds(75 * 100 + 50)).slot, 75);
}

TEST(Playback, TimeCodesAndBrightness) {
    const int expected[16] = {0,     100,   250,   500,    1000,   2500,   5000,   10000,
                              15000, 30000, 60000, 150000, 300000, 600000, 900000, 1800000};
    for (uint8_t code = 0; code < 16; ++code)
        EXPECT_EQ(vlight::codeDuration(code).count(), expected[code]) << int(code);

    std::array<uint8_t, 24> shown{};
    shown[0] = 240;
    shown[1] = 128;
    shown[2] = 255; // more than the editor sends
    const Lamps lamps = vlight::shownLamps(shown);
    EXPECT_EQ(lamps[0], 240);
    EXPECT_EQ(lamps[1], 128);
    EXPECT_EQ(lamps[2], 255);
    EXPECT_EQ(vlight::slotLamps(slot(8, 0, 0, 0, 0))[0], 136);
}

TEST(Player, StopHoldsTheColoursShownAndPlayFadesOnFromThem) {
    const vdev::StoredState memory = threeSlots();
    vlight::Player player;
    player.play(Milliseconds(10000), memory);
    player.stop(Milliseconds(10500), memory);
    EXPECT_FALSE(player.playing());
    EXPECT_EQ(player.frame(Milliseconds(99999), memory).lamps[0], 128);
    EXPECT_EQ(player.frame(Milliseconds(99999), memory).slot, 0);

    Lamps preview{};
    preview[8] = 255;
    player.show(preview);
    EXPECT_EQ(player.frame(Milliseconds(100000), memory).lamps, preview);

    // Play starts at slot 0 again, fading from the preview.
    player.play(Milliseconds(200000), memory);
    const Frame frame = player.frame(Milliseconds(200500), memory);
    EXPECT_EQ(frame.slot, 0);
    EXPECT_EQ(frame.lamps[0], 128);
    EXPECT_EQ(frame.lamps[8], 127);
}

} // namespace
