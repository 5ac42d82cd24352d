/*
 * Draws the light's LEDs as coloured discs into an RGB pixel buffer. Picture stores three bytes a
 * pixel, row after row. lampSquare lays out a centred row of equal squares, and drawLamps paints
 * the background and then one disc inside each square. lampRowPicture sizes a picture to fit that
 * row exactly.
 */
#include "LampPicture.h"

#include <algorithm>

namespace playback {

Picture::Picture(int width, int height, Rgb fill)
    : width(width), height(height), rgb(size_t(width) * size_t(height) * 3) {
    for (size_t i = 0; i < rgb.size(); i += 3) {
        rgb[i] = fill.red;
        rgb[i + 1] = fill.green;
        rgb[i + 2] = fill.blue;
    }
}

Rgb Picture::at(int x, int y) const {
    // Pixel (x, y) starts at byte (y * width + x) * 3. In a 164-pixel-wide picture, (2, 1) starts
    // at byte (164 + 2) * 3 = 498. Coordinates are not checked.
    const size_t i = (size_t(y) * size_t(width) + size_t(x)) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
}

void Picture::set(int x, int y, Rgb colour) {
    const size_t i = (size_t(y) * size_t(width) + size_t(x)) * 3;
    rgb[i] = colour.red;
    rgb[i + 1] = colour.green;
    rgb[i + 2] = colour.blue;
}

LampSquare lampSquare(int led, int width, int height, int largest, int gap) {
    const int leds = int(LED_COUNT);
    // The row has one gap more than it has lamps, so each lamp gets what is left after the gaps,
    // divided evenly. That size is capped at `largest` and never drops below 8. With eight LEDs at
    // scale 1 this gives (164 - 36) / 8 = 16, so the lamps start at x = 4 + 20 * led and y = 4.
    const int size = std::max(8, std::min(largest, (width - gap * (leds + 1)) / leds));
    const int rowWidth = leds * size + (leds - 1) * gap;
    return {(width - rowWidth) / 2 + led * (size + gap), (height - size) / 2, size};
}

Rgb lampColour(const Lamps& lamps, unsigned led) {
    return {lamps[redIndex(led)], lamps[greenIndex(led)], lamps[blueIndex(led)]};
}

void drawLamps(Picture& picture, const Lamps& lamps, int largest, int gap) {
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            picture.set(x, y, LIGHT_BACKGROUND);
    for (unsigned led = 0; led < LED_COUNT; ++led) {
        const LampSquare square = lampSquare(int(led), picture.width, picture.height, largest, gap);
        const Rgb colour = lampColour(lamps, led);
        // A pixel belongs to the disc when its centre does; in doubled units to stay exact.
        const int64_t diameter = square.size;
        // The loops are clamped to the picture, so a square that runs past the edge (possible once
        // the size is held at 8) is clipped rather than written outside the buffer.
        for (int y = std::max(0, square.top);
             y < std::min(picture.height, square.top + square.size); ++y) {
            const int64_t dy = 2 * (y - square.top) + 1 - diameter;
            for (int x = std::max(0, square.left);
                 x < std::min(picture.width, square.left + square.size); ++x) {
                const int64_t dx = 2 * (x - square.left) + 1 - diameter;
                // With size 16, pixel (0, 8) of the square gives dx = -15 and dy = 1. Then 225 + 1
                // = 226 ≤ 256, so it is painted. The corner (0, 0) gives 450 and keeps the
                // background.
                if (dx * dx + dy * dy <= diameter * diameter)
                    picture.set(x, y, colour);
            }
        }
    }
}

Picture lampRowPicture(const Lamps& lamps, int scale) {
    const int size = 16 * scale, gap = 4 * scale;
    Picture picture(int(LED_COUNT) * size + (int(LED_COUNT) + 1) * gap, size + 2 * gap,
                    LIGHT_BACKGROUND);
    drawLamps(picture, lamps, size, gap);
    return picture;
}

} // namespace playback
