#pragma once

#include "ColourText.h"

namespace generate {

// `part` of `whole` of the way from a to b, to the nearest level (halves up), in whole numbers.
Levels mix(const Levels& a, const Levels& b, unsigned part, unsigned whole);

// The fully saturated colour of `hue` (0..HUE_TURN-1: red, yellow, green, cyan, blue, magenta)
// at `brightness` 0..15, through 8-bit channels rounded to levels as #RRGGBB is.
inline constexpr unsigned HUE_TURN = 1536;
Levels hueColour(unsigned hue, unsigned brightness);

// A glow of heat 0..255: black, deep red, orange, then yellow, through 8-bit channels.
Levels heatColour(unsigned heat);

} // namespace generate
