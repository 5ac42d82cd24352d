#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <system_error>
#include <vector>

#include "Show.h"

namespace render {

struct AnimationOptions {
    int scale = 1; // 16-pixel lamps at scale 1
    int speed = 1; // N times faster
};

// Takes the encoder's bytes as they are made; an error it returns stops the encoding.
using GifSink = std::function<std::error_code(std::string_view bytes)>;

// Told after each frame: the frames encoded so far and in all.
using FrameProgress = std::function<void(size_t done, size_t total)>;

struct EncodedAnimation {
    std::error_code error; // the sink's, else the encoder's
    uint64_t bytes = 0;
    size_t frames = 0;
};

// One round of the show as a looping animated GIF: the eight LEDs as flat discs on the light's
// dark background, each frame as animationFrames plans it. The header, each frame and the
// trailer go to `sink` in turn, so that no more than one frame is held in memory.
EncodedAnimation encodeGifAnimation(const playback::Show& show, const AnimationOptions& options,
                                    const GifSink& sink, const FrameProgress& progress = {});

// The same GIF in memory, for small shows; empty when the encoder fails.
std::vector<uint8_t> gifAnimation(const playback::Show& show, const AnimationOptions& options);

} // namespace render
