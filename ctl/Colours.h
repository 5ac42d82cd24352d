#pragma once

#include "CommandSet.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Colours on the command line, as levels 0..15 per channel (the editor's scale):
// "RGB", three hex digits; "#RRGGBB", each channel to the nearest level (level = round(value /
// 17)); "off", black. Letters are read in upper or lower case alike, "OFF" too.
using Levels = std::array<uint8_t, 3>;
std::optional<Levels> parseColour(const std::string& text);

// The Show Colors record for one colour on all 8 LEDs or exactly 8 colours, each channel sent as
// level * 16 as the editor's preview sends it. `error` is one line when the words do not fit.
struct ShowColours {
    LedColors colors{};
    std::string error;
};
ShowColours parseShowColours(const std::vector<std::string>& words);
