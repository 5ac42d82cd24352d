#include "SequenceText.h"

#include "HexDigit.h"
#include "LenientSlotLine.h"

#include <algorithm>
#include <cstdint>
#include <istream>
#include <optional>
#include <string_view>

namespace {

// Lines are read as through a 4096-byte line buffer: at most 4095 bytes at a time, ending after
// the first LF. The rest of a longer line comes back as the next line.
constexpr size_t LINE_BUFFER_SIZE = 4096;

// Counts beyond this are all equally out of range; capping keeps long digit runs from overflowing.
constexpr long long COUNT_CAP = 1'000'000;

class LineReader {
public:
    explicit LineReader(std::istream& in) : in(in) {}

    // False at the end of the input or on a read error.
    bool next(std::string& line) {
        // Stops before a LF or after one byte less than a line may hold; the next byte, LF or
        // not, completes the line.
        in.get(buffer, LINE_BUFFER_SIZE - 1, '\n');
        line.assign(buffer, size_t(in.gcount()));
        if (!in.bad())
            in.clear(in.rdstate() & ~std::ios::failbit); // an empty line extracts nothing
        char last;
        if (in.get(last))
            line += last;
        return !line.empty();
    }

    bool failed() const { return in.bad(); }

private:
    std::istream& in;
    char buffer[LINE_BUFFER_SIZE];
};

// The text the patterns see: a line ends for them at its first NUL byte.
std::string_view matchedText(const std::string& line) {
    return std::string_view(line.c_str());
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Matches text field by field like formatted input: a blank of the pattern takes any run of
// white space (none included), other pattern characters must match exactly, and the caller
// stops at the first field that does not fit.
class FieldScanner {
public:
    explicit FieldScanner(std::string_view text) : text(text) {}

    void skipBlanks() {
        while (pos < text.size() && isBlank(text[pos]))
            ++pos;
    }

    bool literal(std::string_view expected) {
        if (text.substr(pos, expected.size()) != expected)
            return false;
        pos += expected.size();
        return true;
    }

    // A decimal integer with an optional sign after leading white space; `maxWidth` counts the
    // sign and the digits.
    std::optional<long long> integer(size_t maxWidth = SIZE_MAX) {
        skipBlanks();
        size_t end = pos + std::min(maxWidth, text.size() - pos);
        size_t at = pos;
        bool negative = false;
        if (at < end && (text[at] == '+' || text[at] == '-')) {
            negative = text[at] == '-';
            ++at;
        }
        if (at >= end || !isDigit(text[at]))
            return std::nullopt;
        long long value = 0;
        for (; at < end && isDigit(text[at]); ++at)
            value = std::min(value * 10 + (text[at] - '0'), COUNT_CAP);
        pos = at;
        return negative ? -value : value;
    }

    size_t position() const { return pos; }

    // The next character as it is, blank or not.
    std::optional<char> character() {
        if (pos >= text.size())
            return std::nullopt;
        return text[pos++];
    }

    // The next run of non-blank characters, after leading white space.
    std::optional<std::string_view> word() {
        skipBlanks();
        size_t end = pos;
        while (end < text.size() && !isBlank(text[end]))
            ++end;
        if (end == pos)
            return std::nullopt;
        std::string_view found = text.substr(pos, end - pos);
        pos = end;
        return found;
    }

private:
    std::string_view text;
    size_t pos = 0;
};

// "Active Slots: %d"
std::optional<long long> parseActiveSlots(std::string_view line) {
    FieldScanner scan(line);
    if (!scan.literal("Active"))
        return std::nullopt;
    scan.skipBlanks();
    if (!scan.literal("Slots:"))
        return std::nullopt;
    scan.skipBlanks();
    return scan.integer();
}

void storeSlot(SequenceTable& table, unsigned slot, const LenientSlotLine& fields) {
    table.setHold(slot, fields.hold);
    table.setFade(slot, fields.fade);
    for (unsigned cell = 0; cell < CELL_COUNT; ++cell) {
        const uint8_t* rgb = &fields.channels[cell * 3];
        table.setColor(slot, cell, rgb[0], rgb[1], rgb[2]);
    }
}

} // namespace

// The slot number is matched but not used: the line's position decides.
LenientSlotLine readSlotLineLeniently(std::string_view line) {
    LenientSlotLine fields;
    FieldScanner scan(line.substr(0, line.find('\0')));
    if (!scan.literal("slot") || !scan.integer(2))
        return fields;
    scan.skipBlanks();
    fields.holdAt = scan.position();
    const std::optional<char> hold = scan.character();
    if (!hold) {
        fields.holdAt = LenientSlotLine::NOWHERE;
        return fields;
    }
    fields.hold = hexDigitValue(*hold);
    scan.skipBlanks();
    fields.fadeAt = scan.position();
    const std::optional<char> fade = scan.character();
    if (!fade) {
        fields.fadeAt = LenientSlotLine::NOWHERE;
        return fields;
    }
    fields.fade = hexDigitValue(*fade);
    scan.skipBlanks();
    if (!scan.literal("-"))
        return fields;
    const std::optional<std::string_view> colors = scan.word();
    if (!colors)
        return fields;
    fields.coloursAt = scan.position() - colors->size();
    fields.coloursGiven = std::min(colors->size(), LenientSlotLine::CHANNELS);
    for (size_t i = 0; i < fields.coloursGiven; ++i)
        fields.channels[i] = hexDigitValue((*colors)[i]);
    return fields;
}

LoadResult readSequence(std::istream& in, SequenceTable& table) {
    LineReader lines(in);
    std::string line;
    // The two header lines are not examined.
    lines.next(line);
    lines.next(line);
    const std::optional<long long> count =
        lines.next(line) ? parseActiveSlots(matchedText(line)) : std::nullopt;
    if (lines.failed())
        return LoadResult::openFailed;
    if (!count || *count < 1 || *count > static_cast<long long>(SLOT_COUNT))
        return LoadResult::badActiveSlots;

    // Filled apart and committed only at the end, so a failure leaves the caller's table alone.
    // Copying keeps the selection, which the file does not hold.
    SequenceTable loaded = table;
    loaded.setActiveSlots(static_cast<int32_t>(*count));
    for (unsigned slot = 0; slot < SLOT_COUNT; ++slot) {
        const LenientSlotLine fields =
            lines.next(line) ? readSlotLineLeniently(line) : LenientSlotLine{};
        storeSlot(loaded, slot, fields);
    }
    if (lines.failed())
        return LoadResult::openFailed;
    table = loaded;
    return LoadResult::ok;
}
