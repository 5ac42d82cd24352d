/*
 * Checks a sequence file against the exact form the writer produces and reports the first
 * difference as a line number and message, or lists what the editor's lenient reader would fill in
 * or read as 0. readSequenceStrictly splits the text into lines, checks the headers and the count,
 * then reads each slot line through readSlotLineStrictly into a copy of the table that is assigned
 * back only when the whole file passes. lenientReadNotes walks the same slot lines but collects
 * notes instead of stopping.
 */
#include "StrictSequence.h"

#include "HexDigit.h"
#include "LenientSlotLine.h"
#include "SequenceText.h"

namespace {

constexpr std::string_view HEADER_1 = "LumaStrand Octet Sequence";
constexpr std::string_view HEADER_2 = "Version: Simple Sequence Format";
constexpr std::string_view COUNT_PREFIX = "Active Slots: ";
// Three channel digits per cell: 8 cells give 24 digits, so a slot line is 14 + 24 = 38
// characters.
constexpr size_t DIGITS_PER_SLOT = CELL_COUNT * 3;
// "slot 05 2 4 - " and the digits.
constexpr size_t SLOT_LINE_LENGTH = 14 + DIGITS_PER_SLOT;
constexpr unsigned FIRST_SLOT_LINE = 4;
constexpr unsigned LAST_LINE = FIRST_SLOT_LINE + SLOT_COUNT; // the empty one

// The file's lines without their ends. A last line without LF is a line too; it can only be
// the empty line's place, and is refused there for what it holds.
struct Line {
    std::string_view text;
};

std::vector<Line> splitLines(std::string_view text) {
    std::vector<Line> lines;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        // The rest after the last LF is a line as it stands, a trailing CR kept; a text ending in
        // CR LF yields no extra empty line.
        if (end == std::string_view::npos) {
            lines.push_back({text});
            break;
        }
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back({line});
        text.remove_prefix(end + 1);
    }
    return lines;
}

// The line as a message shows it: quoted, cut at 40 characters, with control and non-ASCII
// bytes as \xNN.
std::string shown(std::string_view text) {
    std::string out = "'";
    for (size_t i = 0; i < text.size() && i < 40; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // Control bytes, DEL and bytes above 127 become \x and two hex digits, so the message
        // stays printable.
        if (c < 0x20 || c >= 0x7F) {
            out += "\\x";
            out += HEX_DIGITS[c >> 4];
            out += HEX_DIGITS[c & 15];
        } else {
            out += char(c);
        }
    }
    return out + (text.size() > 40 ? "...'" : "'");
}

std::string found(const std::vector<Line>& lines, unsigned number) {
    return number > lines.size() ? "end of file" : shown(lines[number - 1].text);
}

std::optional<unsigned> parseCount(std::string_view text) {
    if (text.substr(0, COUNT_PREFIX.size()) != COUNT_PREFIX)
        return std::nullopt;
    const std::string_view digits = text.substr(COUNT_PREFIX.size());
    // One or two digits without a leading 0: "Active Slots: 07" and "076" are refused, "76" passes
    // and "77" fails the range check below.
    if (digits.empty() || digits.size() > 2 || digits[0] == '0')
        return std::nullopt;
    unsigned count = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        count = count * 10 + unsigned(c - '0');
    }
    if (count < 1 || count > SLOT_COUNT)
        return std::nullopt;
    return count;
}

// Nothing for an upper-case digit; else what is wrong with it.
std::optional<std::string> digitProblem(char c, const char* field) {
    // An upper-case digit passes; a digit valid only in lower case gets its own message, anything
    // else is quoted through shown.
    if (hexDigit(c, HexLetters::upperCase))
        return std::nullopt;
    if (hexDigit(c, HexLetters::eitherCase))
        return std::string("lower-case digit '") + c + "' in the " + field +
               ", which the editor reads as 0";
    return shown(std::string_view(&c, 1)) + " is no digit in the " + field +
           " (0..9, A..F), which the editor reads as 0";
}

std::string expectedSlotLine(unsigned slot) {
    const std::string number{char('0' + slot / 10), char('0' + slot % 10)};
    return "expected a slot line 'slot " + number + " H F - ' and 24 digits";
}

// What is wrong with the line's form, its digits apart.
std::optional<SequenceProblem> layoutProblem(std::string_view line, unsigned slot) {
    const std::string number{char('0' + slot / 10), char('0' + slot % 10)};
    const std::string prefix = "slot " + number + " ";
    // The exact form: 38 characters, "slot NN " with this slot's number, hold at index 8, a space
    // at 9, fade at 10 and " - " at 11..13; the digits are checked elsewhere.
    if (line.size() == SLOT_LINE_LENGTH && line.substr(0, prefix.size()) == prefix &&
        line[9] == ' ' && line.substr(11, 3) == " - ")
        return std::nullopt;
    // A right-length line starting "slot " with another number names both, e.g. "slot number 07
    // where slot 05 belongs".
    if (line.substr(0, 5) == "slot " && line.size() >= 7 && line.substr(5, 2) != number &&
        line.size() == SLOT_LINE_LENGTH)
        return SequenceProblem{0, "slot number " + std::string(line.substr(5, 2)) + " where slot " +
                                      number + " belongs"};
    return SequenceProblem{0, expectedSlotLine(slot) + ", found " + shown(line)};
}

// The places in the line (counted from 0) of the digits that the editor reads as 0 although
// the line does not have a 0 there: characters that are no digit, and the colours after the
// line ends for the editor (at a NUL byte, or short of 24 digits).
std::vector<size_t> zeroDigitPlaces(std::string_view line) {
    // The lenient reader tells where it found hold, fade and the colours and how many channels it
    // took; those places are then tested against the exact upper-case form.
    const LenientSlotLine read = readSlotLineLeniently(line);
    std::vector<size_t> places;
    const auto check = [&](size_t at) {
        if (at < line.size() && !hexDigit(line[at], HexLetters::upperCase))
            places.push_back(at);
    };
    if (read.holdAt != LenientSlotLine::NOWHERE)
        check(read.holdAt);
    if (read.fadeAt != LenientSlotLine::NOWHERE)
        check(read.fadeAt);
    // Colours the editor finds none of are taken from where the exact form has them.
    const size_t colours = read.coloursAt == LenientSlotLine::NOWHERE
                               ? SLOT_LINE_LENGTH - DIGITS_PER_SLOT
                               : read.coloursAt;
    for (size_t i = 0; i < read.coloursGiven; ++i)
        check(colours + i);
    // Channels it did not take count as 0, so each is flagged unless the line has a literal '0'
    // there; such a place can lie past the line's end.
    for (size_t i = read.coloursGiven; i < LenientSlotLine::CHANNELS; ++i) {
        const size_t at = colours + i;
        if (at >= line.size() || line[at] != '0')
            places.push_back(at);
    }
    return places;
}

// "columns 15–32, 36": the places counted from 1 as editors count columns, runs joined.
std::string columnsText(const std::vector<size_t>& places) {
    std::string text = places.size() == 1 ? "column " : "columns ";
    // Consecutive places join into one run: places 14, 15, 16 and 35 give "columns 15–17, 36".
    for (size_t i = 0; i < places.size();) {
        size_t last = i;
        while (last + 1 < places.size() && places[last + 1] == places[last] + 1)
            ++last;
        text += (i ? ", " : "") + std::to_string(places[i] + 1);
        if (last > i)
            text += "\u2013" + std::to_string(places[last] + 1);
        i = last + 1;
    }
    return text;
}

// The hold and fade that the editor finds no character for (the line ends before them for it)
// get a new slot's values.
std::optional<SequenceProblem> filledInNote(std::string_view line) {
    const LenientSlotLine read = readSlotLineLeniently(line);
    const std::string hold = "hold " + std::to_string(BLANK_HOLD);
    const std::string fade = "fade " + std::to_string(BLANK_FADE);
    // Hold is looked for first, so a missing hold reports both fields filled in; fade is checked
    // only once hold was found.
    if (read.holdAt == LenientSlotLine::NOWHERE)
        return SequenceProblem{0, "no hold or fade as the editor reads the line: filled in as " +
                                      hold + ", " + fade};
    if (read.fadeAt == LenientSlotLine::NOWHERE)
        return SequenceProblem{0, "no fade as the editor reads the line: filled in as " + fade};
    return std::nullopt;
}

// The digits of one slot line that the editor reads as 0: one is named with its character and
// field, more are counted with their columns.
std::optional<SequenceProblem> zeroDigitsNote(std::string_view line, bool laidOut) {
    const std::vector<size_t> places = zeroDigitPlaces(line);
    if (places.empty())
        return std::nullopt;
    // Only a single place inside a line of the exact layout is named with its character; index 8
    // is the hold and 10 the fade.
    if (places.size() == 1 && laidOut && places[0] < line.size()) {
        const size_t at = places[0];
        const char* field = at == 8 ? "hold" : at == 10 ? "fade" : "colours";
        // digitProblem gives nothing when that character is an upper-case digit, as for a colour
        // past where the lenient reader stopped, and the count message below covers it.
        if (auto problem = digitProblem(line[at], field))
            return SequenceProblem{0, *problem};
    }
    return SequenceProblem{0, std::to_string(places.size()) +
                                  (places.size() == 1 ? " digit" : " digits") + " read as 0 (" +
                                  columnsText(places) + ")"};
}

} // namespace

std::optional<SequenceProblem> readSlotLineStrictly(std::string_view line, unsigned slot,
                                                    SequenceTable& table) {
    // Layout comes first, so the fixed indexes 8, 10 and 14..37 below lie inside the line.
    if (auto problem = layoutProblem(line, slot))
        return problem;
    if (auto problem = digitProblem(line[8], "hold"))
        return SequenceProblem{0, *problem};
    if (auto problem = digitProblem(line[10], "fade"))
        return SequenceProblem{0, *problem};
    // All 24 digits are checked before anything is stored, so a bad digit leaves the slot in table
    // untouched.
    uint8_t values[DIGITS_PER_SLOT];
    for (size_t i = 0; i < DIGITS_PER_SLOT; ++i) {
        if (auto problem = digitProblem(line[14 + i], "colours"))
            return SequenceProblem{0, *problem};
        values[i] = hexDigitValue(line[14 + i]);
    }
    table.setHold(slot, hexDigitValue(line[8]));
    table.setFade(slot, hexDigitValue(line[10]));
    for (unsigned cell = 0; cell < CELL_COUNT; ++cell)
        table.setColor(slot, cell, values[cell * 3], values[cell * 3 + 1], values[cell * 3 + 2]);
    return std::nullopt;
}

std::optional<SequenceProblem> readAnySlotLineStrictly(std::string_view line, unsigned slot,
                                                       SequenceTable& table) {
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    // A line not starting "slot DD" goes to the strict reader unchanged, which reports it as no
    // slot line.
    if (line.size() < 7 || line.substr(0, 5) != "slot " || !isDigit(line[5]) || !isDigit(line[6]))
        return readSlotLineStrictly(line, slot, table);
    const unsigned own = unsigned(line[5] - '0') * 10 + unsigned(line[6] - '0');
    if (own >= SLOT_COUNT)
        return SequenceProblem{0, "slot number " + std::string(line.substr(5, 2)) +
                                      " is no slot (00..75)"};
    // The copy carries the target's number so the layout check passes: "slot 12 ..." read into
    // slot 5 is checked as "slot 05 ...".
    std::string asTarget(line);
    asTarget[5] = char('0' + slot / 10);
    asTarget[6] = char('0' + slot % 10);
    return readSlotLineStrictly(asTarget, slot, table);
}

std::optional<SequenceProblem> readSequenceStrictly(std::string_view text, SequenceTable& table) {
    const std::vector<Line> lines = splitLines(text);
    if (text.empty())
        return SequenceProblem{1, "the file is empty"};
    const auto expectLine = [&](unsigned number,
                                std::string_view expected) -> std::optional<SequenceProblem> {
        if (number <= lines.size() && lines[number - 1].text == expected)
            return std::nullopt;
        return SequenceProblem{number,
                               "expected " + shown(expected) + ", found " + found(lines, number)};
    };
    if (auto problem = expectLine(1, HEADER_1))
        return problem;
    if (auto problem = expectLine(2, HEADER_2))
        return problem;
    const std::optional<unsigned> count =
        lines.size() >= 3 ? parseCount(lines[2].text) : std::nullopt;
    if (!count)
        return SequenceProblem{3, "expected 'Active Slots: N' with N from 1 to " +
                                      std::to_string(SLOT_COUNT) + ", found " + found(lines, 3)};
    // Slots are read into a copy, which also keeps the table's selection flags, so a problem
    // anywhere leaves table as it was.
    SequenceTable loaded = table;
    loaded.setActiveSlots(int32_t(*count));
    for (unsigned slot = 0; slot < SLOT_COUNT; ++slot) {
        const unsigned number = FIRST_SLOT_LINE + slot;
        if (number > lines.size())
            return SequenceProblem{number, expectedSlotLine(slot) + ", found end of file"};
        if (auto problem = readSlotLineStrictly(lines[number - 1].text, slot, loaded)) {
            problem->line = number;
            return problem;
        }
    }
    // An editor that drops the empty last line leaves the last slot line at the end.
    if (lines.size() == LAST_LINE - 1) {
        // Exactly 79 lines means the last slot line ended the file, with or without its line
        // break; the missing empty line is accepted.
        table = loaded;
        return std::nullopt;
    }
    if (!lines[LAST_LINE - 1].text.empty())
        return SequenceProblem{LAST_LINE,
                               "expected an empty line, found " + found(lines, LAST_LINE)};
    if (lines.size() > LAST_LINE)
        return SequenceProblem{LAST_LINE + 1,
                               "expected end of file, found " + found(lines, LAST_LINE + 1)};
    table = loaded;
    return std::nullopt;
}

std::vector<SequenceProblem> lenientReadNotes(std::string_view text) {
    const std::vector<Line> lines = splitLines(text);
    std::vector<SequenceProblem> notes;
    for (unsigned slot = 0; slot < SLOT_COUNT; ++slot) {
        const unsigned number = FIRST_SLOT_LINE + slot;
        if (number > lines.size()) {
            notes.push_back({number, "no slot line: slot " + std::to_string(slot) +
                                         " filled in as black, hold " + std::to_string(BLANK_HOLD) +
                                         ", fade " + std::to_string(BLANK_FADE)});
            continue;
        }
        const std::string_view line = lines[number - 1].text;
        const std::optional<SequenceProblem> layout = layoutProblem(line, slot);
        if (layout)
            notes.push_back({number, layout->what});
        if (auto filled = filledInNote(line))
            notes.push_back({number, filled->what});
        if (auto zeros = zeroDigitsNote(line, !layout))
            notes.push_back({number, zeros->what});
    }
    return notes;
}
