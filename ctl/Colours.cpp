/*
 * Builds the Show Colors record from the show command's words and fails with one line on a wrong
 * count or an unreadable colour.
 */
#include "Colours.h"

#include <string>

ShowColours parseShowColours(const std::vector<std::string>& words) {
    ShowColours result;
    if (words.size() != 1 && words.size() != LED_COUNT) {
        result.error = "show: give one colour for all 8 LEDs or 8 colours, not " +
                       std::to_string(words.size());
        return result;
    }
    for (unsigned led = 0; led < LED_COUNT; ++led) {
        // A single word is reused for every LED.
        const std::string& word = words[words.size() == 1 ? 0 : led];
        const std::optional<Levels> levels = parseColour(word);
        if (!levels) {
            result.error = "show: '" + word + "' is not a colour (RGB hex digits, #RRGGBB or off)";
            return result;
        }
        // Each level is scaled by 16, so a level of 10 is sent as 160.
        for (unsigned channel = 0; channel < 3; ++channel)
            result.colors[channelIndex(channel, led)] = uint8_t((*levels)[channel] * 16);
    }
    return result;
}
