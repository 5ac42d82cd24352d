/*
 * Checks that the light's player keeps the colours it is showing when stopped, shows a sent
 * preview live, and on play starts again from slot 0, fading from whatever is on the lamps. Also
 * checks that colours the editor shows pass to the lamps unchanged.
 */
#include <gtest/gtest.h>

#include "LightPlayer.h"

namespace {

using vlight::Lamps;
using vlight::Milliseconds;

// Red of every LED fading in over 1 s and held 0.25 s, then green at once held 0.5 s.
vdev::StoredState twoSlots() {
    vdev::StoredState memory;
    for (unsigned led = 0; led < 8; ++led) {
        memory.slots[0][redIndex(led)] = 15;
        memory.slots[1][greenIndex(led)] = 15;
    }
    // Following the comment above: hold 2 is 0.25 s, fade 4 is 1 s, hold 3 is 0.5 s, and fade 0
    // changes at once.
    memory.slots[0][HOLD_INDEX] = 2;
    memory.slots[0][FADE_INDEX] = 4;
    memory.slots[1][HOLD_INDEX] = 3;
    memory.slots[1][FADE_INDEX] = 0;
    memory.count = 2;
    return memory;
}

TEST(Player, StopHoldsTheColoursShownAndPlayFadesOnFromThem) {
    const vdev::StoredState memory = twoSlots();
    vlight::Player player;
    player.play(Milliseconds(10000), memory);
    player.stop(Milliseconds(10500), memory);
    EXPECT_FALSE(player.playing());
    // Stopped 500 ms into slot 0's 1 s fade from dark, lamp 0 stays at 128 of 255 at any later
    // time.
    EXPECT_EQ(player.frame(Milliseconds(99999), memory).lamps[0], 128);
    EXPECT_EQ(player.frame(Milliseconds(99999), memory).slot, 0);

    Lamps preview{};
    preview[8] = 255;
    player.show(preview);
    // A shown preview replaces the held lamps and marks the frame as live.
    EXPECT_EQ(player.frame(Milliseconds(100000), memory).lamps, preview);
    EXPECT_TRUE(player.frame(Milliseconds(100000), memory).live);

    // Play starts at slot 0 again, fading from the preview.
    player.play(Milliseconds(200000), memory);
    const vlight::Frame frame = player.frame(Milliseconds(200500), memory);
    EXPECT_EQ(frame.slot, 0);
    // Half way through the 1 s fade from the preview, lamp 0 has gone from 0 to 128 and lamp 8
    // from 255 down to 127.
    EXPECT_EQ(frame.lamps[0], 128);
    EXPECT_EQ(frame.lamps[8], 127);
}

TEST(Player, ShownColoursLightAsSent) {
    std::array<uint8_t, 24> shown{};
    shown[0] = 240;
    shown[1] = 128;
    shown[2] = 255; // more than the editor sends
    const Lamps lamps = vlight::shownLamps(shown);
    EXPECT_EQ(lamps[0], 240);
    EXPECT_EQ(lamps[1], 128);
    EXPECT_EQ(lamps[2], 255);
}

} // namespace
