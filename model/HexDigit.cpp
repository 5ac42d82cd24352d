#include "HexDigit.h"

std::optional<uint8_t> hexDigit(char c, HexLetters letters) {
    if (c >= '0' && c <= '9')
        return uint8_t(c - '0');
    if (c >= 'A' && c <= 'F')
        return uint8_t(c - 'A' + 10);
    if (letters == HexLetters::eitherCase && c >= 'a' && c <= 'f')
        return uint8_t(c - 'a' + 10);
    return std::nullopt;
}
