/*
 * Reads and writes single hexadecimal digits: a strict or case-blind parse, a parse that turns
 * anything unreadable into 0, and a writer that clamps to F.
 */
#include "HexDigit.h"

#include <algorithm>

std::optional<uint8_t> hexDigit(char c, HexLetters letters) {
    if (c >= '0' && c <= '9')
        return uint8_t(c - '0');
    if (c >= 'A' && c <= 'F')
        return uint8_t(c - 'A' + 10);
    if (letters == HexLetters::eitherCase && c >= 'a' && c <= 'f')
        return uint8_t(c - 'a' + 10);
    return std::nullopt;
}

uint8_t hexDigitValue(char c) {
    return hexDigit(c, HexLetters::upperCase).value_or(0);
}

char hexDigitChar(unsigned value) {
    // A value over 15 is clamped, so 20 gives 'F'.
    return HEX_DIGITS[std::min(value, 15u)];
}
