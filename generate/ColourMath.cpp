/*
 * Whole-number colour arithmetic for the generators: blending two colours, a hue wheel and a heat
 * ramp. The wheel and the ramp work in 8-bit channels and turn them into levels with levelOf8Bit.
 */
#include "ColourMath.h"

namespace generate {

Levels mix(const Levels& a, const Levels& b, unsigned part, unsigned whole) {
    if (whole == 0)
        return a;
    Levels result{};
    for (unsigned channel = 0; channel < 3; ++channel)
        result[channel] =
            uint8_t((a[channel] * (whole - part) + b[channel] * part + whole / 2) / whole);
    return result;
}

Levels hueColour(unsigned hue, unsigned brightness) {
    hue %= HUE_TURN;
    const unsigned rise = hue % 256; // how far into its sixth of the wheel
    const unsigned fall = 255 - rise;
    unsigned red = 0, green = 0, blue = 0;
    // The wheel has six sectors of 256 steps each. For example hue 300 is sector 1 with rise 44,
    // which gives red 211 and green 255.
    switch (hue / 256) {
    case 0:
        red = 255, green = rise;
        break;
    case 1:
        red = fall, green = 255;
        break;
    case 2:
        green = 255, blue = rise;
        break;
    case 3:
        green = fall, blue = 255;
        break;
    case 4:
        blue = 255, red = rise;
        break;
    default:
        blue = fall, red = 255;
        break;
    }
    // Brightness 0..15 scales the 8-bit value with +7 rounding, so at 15 the value passes
    // unchanged: (255 * 15 + 7) / 15 = 255.
    auto level = [&](unsigned value) { return levelOf8Bit((value * brightness + 7) / 15); };
    return {level(red), level(green), level(blue)};
}

Levels heatColour(unsigned heat) {
    heat = heat > 255 ? 255 : heat;
    // Red comes first and fills by the middle; green follows behind it, never quite to white.
    const unsigned red = heat < 128 ? heat * 2 : 255;
    // Green starts at heat 96 and reaches only 200 at heat 255: (255 - 96) * 200 / 159 = 200.
    const unsigned green = heat < 96 ? 0 : (heat - 96) * 200 / 159;
    return {levelOf8Bit(red), levelOf8Bit(green), 0};
}

} // namespace generate
