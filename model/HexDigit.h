#pragma once

#include <cstdint>
#include <optional>

// How codes and channels are written, in the grid, in sequence files and by the tool: one
// upper-case digit.
inline constexpr char HEX_DIGITS[] = "0123456789ABCDEF";

// Which letters stand for the digits 10..15. Sequence files take capitals only, as the program
// has always written them; the virtual device's memory file and the tool's colours take both.
enum class HexLetters { upperCase, eitherCase };

// The value of one hexadecimal digit; nothing for any other character.
std::optional<uint8_t> hexDigit(char c, HexLetters letters);

// As the editor reads a sequence file: '0'..'9' and 'A'..'F'; every other character, lower-case
// letters included, gives 0.
uint8_t hexDigitValue(char c);

// The digit of a 4-bit value; anything larger is written as the highest digit.
char hexDigitChar(unsigned value);
