#pragma once

#include <cstdint>
#include <vector>

#include "LampPicture.h"

// An animated GIF read back with giflib: each frame's picture (frames drawn whole over the
// last) and its delay.
struct ReadFrame {
    playback::Picture picture;
    int centiseconds = 0;
};

struct ReadAnimation {
    bool valid = false;
    int width = 0, height = 0;
    bool loops = false;
    std::vector<ReadFrame> frames;
};

ReadAnimation readGif(const std::vector<uint8_t>& bytes);
