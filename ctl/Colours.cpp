#include "Colours.h"

#include "HexDigit.h"

namespace {

int hexValue(char c) {
    const std::optional<uint8_t> value = hexDigit(c, HexLetters::eitherCase);
    return value ? int(*value) : -1;
}

} // namespace

std::optional<Levels> parseColour(const std::string& text) {
    if (text == "off")
        return Levels{0, 0, 0};
    Levels levels{};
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
            // 255 / 15 = 17 exactly, so the 16 levels sit at multiples of 17 with no ties.
            levels[channel] = uint8_t((high * 16 + low + 8) / 17);
        }
        return levels;
    }
    return std::nullopt;
}

ShowColours parseShowColours(const std::vector<std::string>& words) {
    ShowColours result;
    if (words.size() != 1 && words.size() != LED_COUNT) {
        result.error = "show: give one colour for all 8 LEDs or 8 colours, not " +
                       std::to_string(words.size());
        return result;
    }
    for (unsigned led = 0; led < LED_COUNT; ++led) {
        const std::string& word = words[words.size() == 1 ? 0 : led];
        const std::optional<Levels> levels = parseColour(word);
        if (!levels) {
            result.error = "show: '" + word + "' is not a colour (RGB hex digits, #RRGGBB or off)";
            return result;
        }
        for (unsigned channel = 0; channel < 3; ++channel)
            result.colors[channelIndex(channel, led)] = uint8_t((*levels)[channel] * 16);
    }
    return result;
}
