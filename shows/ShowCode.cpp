/*
 * Turns a sequence table into a show code and back. Encoding packs every slot as its slot command
 * carries it, adds the count byte, deflates the result, and frames it with a 2-byte length and a
 * CRC-32 before base64url encoding it after the versioned prefix. Decoding undoes these steps in
 * reverse and stops at the first failing check with a ShowCodeError naming the fault; each step
 * relies only on what earlier checks established.
 */
#include "ShowCode.h"

#include "Base64Url.h"
#include "Reports.h"
#include "SlotRecord.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <vector>
#include <zlib.h>

namespace {

// A 1 KB window; negative: raw deflate, since the code carries a checksum of its own.
constexpr int WINDOW_BITS = -10;
constexpr int MEMORY_LEVEL = 8;
// These are the bytes from SLOT_FIRST_BYTE through SLOT_TIMES_BYTE inclusive; the static_assert
// ties the slot size and count to the documented 989-byte packing.
constexpr size_t SLOT_BYTES = SLOT_TIMES_BYTE - SLOT_FIRST_BYTE + 1;
static_assert(SLOT_COUNT * SLOT_BYTES + 1 == PACKED_SEQUENCE_SIZE);
// Two bytes limit the deflated content to 65535 bytes.
constexpr size_t LENGTH_BYTES = 2;
constexpr size_t CHECKSUM_BYTES = 4;

uint32_t crc32Of(const uint8_t* bytes, size_t size) {
    // crc32(0, nullptr, 0) yields zlib's starting value, so this is the plain CRC-32 of the range.
    return uint32_t(crc32(crc32(0, nullptr, 0), bytes, uInt(size)));
}

std::vector<uint8_t> deflated(const std::string& packed) {
    z_stream stream{};
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, WINDOW_BITS, MEMORY_LEVEL,
                 Z_DEFAULT_STRATEGY);
    // deflateBound sizes the output for a single Z_FINISH call, and total_out then trims it to
    // what was written.
    std::vector<uint8_t> out(deflateBound(&stream, uLong(packed.size())));
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    stream.avail_in = uInt(packed.size());
    stream.next_out = out.data();
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH); // the bound leaves room for all of it: Z_STREAM_END
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// Exactly PACKED_SEQUENCE_SIZE bytes from a complete raw deflate stream, or nothing.
std::optional<std::string> inflated(const uint8_t* bytes, size_t size) {
    z_stream stream{};
    if (inflateInit2(&stream, WINDOW_BITS) != Z_OK)
        return std::nullopt;
    std::string out(PACKED_SEQUENCE_SIZE + 1, '\0'); // one more, to see a stream too long
    stream.next_in = const_cast<Bytef*>(bytes);
    stream.avail_in = uInt(size);
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    const int result = inflate(&stream, Z_FINISH);
    // All three conditions are required: a complete stream, no bytes after it, and exactly 989
    // bytes out. An over-long stream reaches the spare byte, so total_out exceeds the size.
    const bool whole =
        result == Z_STREAM_END && stream.avail_in == 0 && stream.total_out == PACKED_SEQUENCE_SIZE;
    inflateEnd(&stream);
    if (!whole)
        return std::nullopt;
    out.resize(PACKED_SEQUENCE_SIZE);
    return out;
}

// Writes the low `count` bytes of value, most significant first; 300 with count 2 gives 0x01 0x2C.
void putBigEndian(std::vector<uint8_t>& bytes, uint32_t value, size_t count) {
    for (size_t i = count; i-- > 0;)
        bytes.push_back(uint8_t(value >> (8 * i)));
}

// The caller guarantees that at + count lies within bytes.
uint32_t bigEndianAt(const std::vector<uint8_t>& bytes, size_t at, size_t count) {
    uint32_t value = 0;
    for (size_t i = 0; i < count; ++i)
        value = value << 8 | bytes[at + i];
    return value;
}

ShowCodeError fault(ShowCodeFault kind, std::string text) {
    return {kind, std::move(text)};
}

bool isWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string prefixText() {
    return std::string(SHOW_CODE_PREFIX) + std::to_string(SHOW_CODE_VERSION) + ".";
}

} // namespace

std::string packSequence(const SequenceTable& table) {
    std::string packed;
    packed.reserve(PACKED_SEQUENCE_SIZE);
    // Every slot is packed, active or not, in slot order, so inactive slots survive a round trip.
    for (unsigned slot = 0; slot < SLOT_COUNT; ++slot) {
        Report report{};
        packSlot(slotRecordOf(table, slot), report);
        packed.append(reinterpret_cast<const char*>(&report[SLOT_FIRST_BYTE]), SLOT_BYTES);
    }
    // The count byte as the slot count command carries it.
    packed += char(writeSlotCountRequest(uint8_t(table.getActiveSlots()))[1]);
    return packed;
}

std::string encodeShowCode(const SequenceTable& table) {
    const std::vector<uint8_t> content = deflated(packSequence(table));
    std::vector<uint8_t> body;
    body.reserve(LENGTH_BYTES + content.size() + CHECKSUM_BYTES);
    // The length counts only the deflated bytes, while the CRC covers both the length and the
    // content.
    putBigEndian(body, uint32_t(content.size()), LENGTH_BYTES);
    body.insert(body.end(), content.begin(), content.end());
    putBigEndian(body, crc32Of(body.data(), body.size()), CHECKSUM_BYTES);
    return prefixText() + base64UrlEncode(body);
}

std::variant<SequenceTable, ShowCodeError> decodeShowCode(std::string_view code) {
    std::string text;
    text.reserve(code.size());
    // White space is dropped before any other check, so a code wrapped over lines reads whole.
    for (const char c : code) {
        if (isWhiteSpace(c))
            continue;
        if (uint8_t(c) < 0x21 || uint8_t(c) > 0x7E)
            return fault(ShowCodeFault::notAscii,
                         "a show code is plain ASCII, but this text holds other characters");
        text += c;
    }

    const std::string_view prefix = SHOW_CODE_PREFIX;
    const size_t dot = text.find('.');
    unsigned version = 0;
    const char* digits = text.data() + prefix.size();
    const char* digitsEnd = text.data() + (dot == std::string::npos ? 0 : dot);
    // The text must start with the prefix, and the characters between it and the first '.' must
    // all parse as a non-zero number. "LSQ.x" fails because digitsEnd equals digits, and "LSQ1a.x"
    // fails because from_chars stops at 'a'.
    if (text.compare(0, prefix.size(), prefix) != 0 || dot == std::string::npos ||
        digitsEnd <= digits || std::from_chars(digits, digitsEnd, version).ptr != digitsEnd ||
        version == 0)
        return fault(ShowCodeFault::wrongPrefix,
                     "not a show code: a show code begins with " + prefixText());
    // A version below SHOW_CODE_VERSION passes and is read with this layout.
    if (version > SHOW_CODE_VERSION)
        return fault(ShowCodeFault::newerVersion,
                     "the code was made by a newer version of the program (show code version " +
                         std::to_string(version) + "); this one reads version " +
                         std::to_string(SHOW_CODE_VERSION));

    const std::string_view encoded = std::string_view(text).substr(dot + 1);
    // '=' is tested before the alphabet check, so padded codes get their own message.
    if (encoded.find('=') != std::string_view::npos)
        return fault(ShowCodeFault::padding,
                     "the code ends in '=' padding, which show codes never carry");
    for (const char c : encoded)
        if (!isBase64UrlCharacter(c))
            return fault(ShowCodeFault::badCharacter,
                         std::string("the character '") + c + "' cannot stand in a show code");

    const std::optional<std::vector<uint8_t>> decoded = base64UrlDecode(encoded);
    const ShowCodeError cutShort = fault(ShowCodeFault::length, "the code is cut short");
    // Every character is in the alphabet: no byte string has this length.
    if (!decoded)
        return cutShort;
    const std::vector<uint8_t>& body = *decoded;
    if (body.size() < LENGTH_BYTES + CHECKSUM_BYTES)
        return cutShort;
    // For 120 content bytes, expected is 126, which the message reports as (126 * 4 + 2) / 3 = 168
    // characters.
    const size_t expected = bigEndianAt(body, 0, LENGTH_BYTES) + LENGTH_BYTES + CHECKSUM_BYTES;
    if (body.size() != expected)
        return fault(
            ShowCodeFault::length,
            std::string(body.size() < expected ? "the code is cut short" : "the code is too long") +
                ": " + std::to_string(encoded.size()) + " characters after " + prefixText() +
                " where its length says " + std::to_string((expected * 4 + 2) / 3));
    // A changed last character may change only bits that decoding drops: the text must be the
    // one its bytes encode to.
    if (crc32Of(body.data(), body.size() - CHECKSUM_BYTES) !=
            bigEndianAt(body, body.size() - CHECKSUM_BYTES, CHECKSUM_BYTES) ||
        base64UrlEncode(body) != encoded)
        return fault(ShowCodeFault::checksum,
                     "the code is damaged: its checksum does not match (a character changed?)");

    // The content lies between the length and the checksum, both of which have already been
    // verified at this point.
    const std::optional<std::string> packed =
        inflated(body.data() + LENGTH_BYTES, body.size() - LENGTH_BYTES - CHECKSUM_BYTES);
    if (!packed)
        return fault(ShowCodeFault::notASequence, "the code does not unpack to a sequence");
    // The count byte as the light answers a slot count read.
    Report countReport{};
    countReport[1] = uint8_t((*packed)[PACKED_SEQUENCE_SIZE - 1]);
    const int count = unpackSlotCount(countReport);
    // The count is checked before any slot is stored, so a bad code leaves no half-built table
    // behind.
    if (count < 1 || count > int(SLOT_COUNT))
        return fault(ShowCodeFault::activeSlotCount,
                     "the code's active slot count " + std::to_string(count) +
                         " is not between 1 and " + std::to_string(SLOT_COUNT));

    SequenceTable table;
    // Each slot's 13 bytes go back into the report positions that packSequence took them from.
    for (unsigned slot = 0; slot < SLOT_COUNT; ++slot) {
        Report report{};
        std::copy_n(packed->data() + slot * SLOT_BYTES, SLOT_BYTES, &report[SLOT_FIRST_BYTE]);
        storeSlotRecord(table, slot, unpackSlot(report));
    }
    // The count was checked to lie in 1..SLOT_COUNT above.
    table.setActiveSlots(count);
    return table;
}
