#pragma once

#include "Sequencetable.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

// A show code: a whole sequence (all 76 slots and the active slot count) as one line of printable
// ASCII, to pass a show on in a message. "LSQ1." then base64url, without padding, of:
//   2 bytes  the length of the deflated sequence, high byte first
//   n bytes  the sequence packed as the light stores it (each slot's 13 bytes as a slot command
//            carries them, then the count byte: 989 bytes), raw deflate with a 1 KB window
//   4 bytes  CRC-32 of the bytes before it, high byte first
// The window keeps packing and unpacking to some microseconds; a sequence repeats itself within
// far less than 1 KB anyway.

inline constexpr std::string_view SHOW_CODE_PREFIX = "LSQ";
inline constexpr unsigned SHOW_CODE_VERSION = 1;
inline constexpr size_t PACKED_SEQUENCE_SIZE = 76 * 13 + 1;

// Why a text is no show code this program can read.
enum class ShowCodeFault {
    notAscii,        // a character outside printable ASCII (white space aside)
    wrongPrefix,     // does not begin with "LSQ<version>."
    newerVersion,    // made by a later version of the program
    padding,         // '=' at the end, which show codes never carry
    badCharacter,    // a character outside base64url
    length,          // cut short, or longer than its length says
    checksum,        // a character changed
    notASequence,    // the checksum holds but the content does not unpack to 989 bytes
    activeSlotCount, // a count outside 1..76
};

struct ShowCodeError {
    ShowCodeFault fault;
    std::string text; // one line for the user: "the checksum does not match: ..."
};

// The table's slots and active slot count; the selection is not part of a show.
std::string encodeShowCode(const SequenceTable& table);

// Reads `code`, ignoring white space anywhere in it (chat programs wrap long lines). On success
// the table holds the code's slots and count and no selection.
std::variant<SequenceTable, ShowCodeError> decodeShowCode(std::string_view code);

// The packing inside the code: the light's memory, byte for byte.
std::string packSequence(const SequenceTable& table);
