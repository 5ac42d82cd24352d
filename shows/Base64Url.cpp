/*
 * Encodes bytes as unpadded base64url and decodes them back, with one 64-character alphabet
 * serving both directions. Decoding looks each character up in a 256-entry table that is built
 * from the alphabet at compile time, where -1 marks every character outside it.
 */
#include "Base64Url.h"

#include <array>

namespace {

constexpr char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// The table is filled with -1 first, so every byte that is not in ALPHABET reads negative; the
// uint8_t casts keep the index in 0..255 even where char is signed.
constexpr std::array<int8_t, 256> decodingTable() {
    std::array<int8_t, 256> table{};
    table.fill(-1);
    for (int i = 0; i < 64; ++i)
        table[uint8_t(ALPHABET[i])] = int8_t(i);
    return table;
}

constexpr std::array<int8_t, 256> VALUES = decodingTable();

} // namespace

bool isBase64UrlCharacter(char c) {
    return VALUES[uint8_t(c)] >= 0;
}

std::string base64UrlEncode(const std::vector<uint8_t>& bytes) {
    std::string text;
    // This is the exact unpadded length; for 4 bytes it gives (16 + 2) / 3 = 6 characters.
    text.reserve((bytes.size() * 4 + 2) / 3);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t left = bytes.size() - i;
        const uint32_t group = uint32_t(bytes[i]) << 16 |
                               (left > 1 ? uint32_t(bytes[i + 1]) << 8 : 0) |
                               (left > 2 ? uint32_t(bytes[i + 2]) : 0);
        // A full group writes 4 characters, a last group of 1 byte writes 2 and one of 2 bytes
        // writes 3; the single byte 0xFF gives group 0xFF0000, then indices 63 and 48, so "_w".
        const size_t characters = left >= 3 ? 4 : left + 1;
        for (size_t c = 0; c < characters; ++c)
            text += ALPHABET[(group >> (18 - 6 * c)) & 63];
    }
    return text;
}

std::optional<std::vector<uint8_t>> base64UrlDecode(std::string_view text) {
    // Groups of 4 characters give 3 bytes; a last group of 2 or 3 gives 1 or 2; of 1, nothing.
    if (text.size() % 4 == 1)
        return std::nullopt;
    std::vector<uint8_t> bytes;
    bytes.reserve(text.size() * 3 / 4);
    uint32_t group = 0;
    unsigned bits = 0;
    for (const char c : text) {
        const int value = VALUES[uint8_t(c)];
        if (value < 0)
            return std::nullopt;
        group = (group << 6) | uint32_t(value);
        bits += 6;
        // High bits shift out of the 32-bit group and are lost, but only the low bits + 8 bits are
        // read, never more than 13.
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(uint8_t(group >> bits));
        }
    }
    // The bits left over past the last byte (zero in any text an encoder wrote) are dropped.
    return bytes;
}
