#pragma once

#include <cstdint>
#include <optional>

// Which letters stand for the digits 10..15. Sequence files take capitals only, as the program
// has always written them; the virtual device's memory file, written by hand too, takes both.
enum class HexLetters { upperCase, eitherCase };

// The value of one hexadecimal digit; nothing for any other character.
std::optional<uint8_t> hexDigit(char c, HexLetters letters);
