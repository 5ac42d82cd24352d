#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Show.h"

namespace render {

struct AnimationOptions {
    int scale = 1; // 16-pixel lamps at scale 1
    int speed = 1; // N times faster
};

// One round of the show as a looping animated GIF: the eight LEDs as flat discs on the light's
// dark background, each frame as animationFrames plans it. Empty when the encoder fails.
std::vector<uint8_t> gifAnimation(const playback::Show& show, const AnimationOptions& options);

} // namespace render
