#pragma once

#include <cstdint>
#include <vector>

#include "Show.h"

// The light drawn as pixels: its eight LEDs as flat discs in their colours, on the virtual
// light's dark background. One routine for the editor's preview and the exported pictures, so
// that they show the same colours.
namespace playback {

struct Rgb {
    uint8_t red = 0, green = 0, blue = 0;
    bool operator==(const Rgb&) const = default;
};

inline constexpr Rgb LIGHT_BACKGROUND{24, 24, 24};

// Rows top to bottom, three bytes a pixel.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;

    Picture() = default;
    Picture(int width, int height, Rgb fill);
    Rgb at(int x, int y) const;
    void set(int x, int y, Rgb colour);
};

struct LampSquare {
    int left, top, size;
    int centreX() const { return left + size / 2; }
    int centreY() const { return top + size / 2; }
};

// Where lamp `led` (0 on the left) lies in a row of the given size: squares of at most
// `largest` pixels, `gap` apart, centred.
LampSquare lampSquare(int led, int width, int height, int largest, int gap);

Rgb lampColour(const Lamps& lamps, unsigned led);

// Paints the background and the eight discs; the discs lie in lampSquare(led, ...).
void drawLamps(Picture& picture, const Lamps& lamps, int largest, int gap);

// A picture just holding the row at `scale`: 16-pixel lamps at scale 1, 4 pixels apart.
Picture lampRowPicture(const Lamps& lamps, int scale);

} // namespace playback
