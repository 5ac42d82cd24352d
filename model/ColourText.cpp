/*
 * Converts colours between text and per-channel levels 0..15. Parsing accepts "off", three hex
 * digits taken as the levels themselves, or "#RRGGBB" rounded to the nearest level. Formatting
 * writes three upper-case digits that parse back to the same levels.
 */
#include "ColourText.h"

#include "HexDigit.h"

#include <cctype>

namespace {

// -1 marks a character that is no hex digit in either case.
int hexValue(char c) {
    const std::optional<uint8_t> value = hexDigit(c, HexLetters::eitherCase);
    return value ? int(*value) : -1;
}

} // namespace

std::optional<Levels> parseColour(const std::string& text) {
    // One rule for case: hex digits and the word "off" are read in upper or lower case alike.
    std::string lower = text;
    for (char& c : lower)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "off")
        return Levels{0, 0, 0};
    Levels levels{};
    // Each digit is a level as it stands, e.g. "F80" gives 15, 8, 0. "off" is also three
    // characters long, but it has already been caught above.
    if (text.size() == 3) {
        for (unsigned channel = 0; channel < 3; ++channel) {
            const int value = hexValue(text[channel]);
            if (value < 0)
                return std::nullopt;
            levels[channel] = uint8_t(value);
        }
        return levels;
    }
    if (text.size() == 7 && text[0] == '#') {
        for (unsigned channel = 0; channel < 3; ++channel) {
            const int high = hexValue(text[1 + 2 * channel]);
            const int low = hexValue(text[2 + 2 * channel]);
            if (high < 0 || low < 0)
                return std::nullopt;
            // Example "#FF8000": FF is 255, (255+8)/17 = 15; 80 is 128, 136/17 = 8; 00 gives 0.
            levels[channel] = levelOf8Bit(unsigned(high * 16 + low));
        }
        return levels;
    }
    return std::nullopt;
}

std::string colourText(const Levels& levels) {
    constexpr char DIGITS[] = "0123456789ABCDEF";
    std::string text;
    for (const uint8_t level : levels)
        text += DIGITS[level & 0x0F];
    return text;
}
