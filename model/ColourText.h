#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

// Colours as text, as levels 0..15 per channel (the light's and the editor's scale):
// "RGB", three hex digits; "#RRGGBB", each channel to the nearest level; "off", black. Letters
// are read in upper or lower case alike, "OFF" too.
using Levels = std::array<uint8_t, 3>;

// The nearest of the 16 levels to an 8-bit channel value: 255 / 15 = 17 exactly, so the levels
// sit at multiples of 17 with no ties.
constexpr uint8_t levelOf8Bit(unsigned value) {
    return uint8_t((value + 8) / 17);
}

std::optional<Levels> parseColour(const std::string& text);

// "F80": the form parseColour reads back to the same levels.
std::string colourText(const Levels& levels);
