#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Base64 with the URL- and file-safe alphabet ('-' and '_' for '+' and '/') and no padding, so
// that the text survives links and chat programs.

std::string base64UrlEncode(const std::vector<uint8_t>& bytes);

// Nothing for a character outside the alphabet or a length that no byte string encodes to. Bits
// left over after the last byte are ignored: two texts can give the same bytes.
std::optional<std::vector<uint8_t>> base64UrlDecode(std::string_view text);

bool isBase64UrlCharacter(char c);
