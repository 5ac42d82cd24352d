#pragma once

#include <vector>

#include "Show.h"

// Which pictures an animation of one round shows and for how long, in the hundredths of a second
// that animated pictures count in.
namespace render {

struct AnimationFrame {
    playback::Lamps lamps{};
    playback::Milliseconds at{0}; // into the round, where the picture is the player's
    int centiseconds = 0;         // 0 only for the single picture of a still show
};

// Viewers stretch frames shorter than this; a frame never lasts less.
constexpr int SHORTEST_FRAME_CS = 2;
// The longest delay a GIF frame can carry; longer holds are split.
constexpr int LONGEST_FRAME_CS = 65535;
// Fades of up to 10 s get at least 25 frames a second, longer ones 250 frames.
constexpr int FADE_FRAME_MS = 40;
constexpr int MOST_FADE_FRAMES = 250;

// One frame for each hold, fades in steps, equal neighbours merged. `speed` N plays N times
// faster, frames merged rather than shortened below SHORTEST_FRAME_CS.
std::vector<AnimationFrame> animationFrames(const playback::Show& show, int speed = 1);

} // namespace render
