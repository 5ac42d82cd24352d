/*
 * Parses and writes the text forms of parameter values, and declares the two range parameters that
 * come before each generator's own. Each parser gives nothing if any part is malformed, never a
 * partial result. The Text writers produce forms the parsers read back. rangeText and defaultText
 * switch on the parameter's kind to give the bounds and default shown in help.
 */
#include "Parameters.h"

#include "HexDigit.h"

#include <charconv>

namespace generate {

namespace {

// clang-format off
constexpr ParameterDeclaration RANGE[] = {
    {"slots", ParameterKind::slots, 0, int(SLOT_COUNT) - 1, 0, {},
     "the slots to write, FIRST-LAST (from slot 0 for one round of the pattern)"},
    {"leds", ParameterKind::leds, 0, int(CELL_COUNT) - 1, 0xFF, {},
     "the LEDs to write, FIRST-LAST or a comma list (all 8)"},
};
// clang-format on

std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    // Always yields at least one part: an empty text gives one empty part, and "1,,2" gives "1",
    // "" and "2".
    for (size_t start = 0;;) {
        const size_t end = text.find(separator, start);
        // When end is npos, end - start is huge and substr simply takes the rest of the text.
        parts.push_back(text.substr(start, end - start));
        if (end == std::string_view::npos)
            return parts;
        start = end + 1;
    }
}

// "a-b" or "a", each within 0..highest, a <= b.
std::optional<std::pair<int, int>> parseSpan(std::string_view text, int highest) {
    // A leading minus leaves an empty first part, which parseNumber rejects; "1-2-3" has three
    // parts and fails.
    const std::vector<std::string_view> ends = split(text, '-');
    if (ends.size() > 2)
        return std::nullopt;
    // With a single part, front and back are the same part, so "5" gives the span 5 to 5.
    const std::optional<int> low = parseNumber(ends.front());
    const std::optional<int> high = parseNumber(ends.back());
    // The low end needs no cap of its own, since it may not exceed the high end.
    if (!low || !high || *low > *high || *high > highest)
        return std::nullopt;
    return std::pair{*low, *high};
}

} // namespace

std::span<const ParameterDeclaration> rangeParameters() {
    return RANGE;
}

std::optional<int> parseNumber(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    // from_chars takes no leading spaces or plus sign; stop != end rejects trailing text such as
    // "12x", and an out-of-range number sets error.
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end || value < 0)
        return std::nullopt;
    return value;
}

std::optional<Range> parseSlots(std::string_view text) {
    const auto span = parseSpan(text, int(SLOT_COUNT) - 1);
    if (!span)
        return std::nullopt;
    // count is last - first + 1, e.g. "12-43" gives first 12 and count 32; the mask is all LEDs.
    return Range{unsigned(span->first), unsigned(span->second - span->first + 1), 0xFF};
}

std::optional<uint8_t> parseLeds(std::string_view text) {
    // Any dash makes the text a span, so "1-3,5" fails because "3,5" is no number.
    if (text.find('-') != std::string_view::npos) {
        const auto span = parseSpan(text, int(CELL_COUNT) - 1);
        if (!span)
            return std::nullopt;
        uint8_t mask = 0;
        // E.g. "2-4" sets bits 2, 3 and 4, giving 0x1C.
        for (int led = span->first; led <= span->second; ++led)
            mask |= uint8_t(1u << led);
        return mask;
    }
    uint8_t mask = 0;
    // A repeated LED just sets its bit again; an empty text gives one empty part, which fails.
    for (const std::string_view part : split(text, ',')) {
        const std::optional<int> led = parseNumber(part);
        if (!led || *led >= int(CELL_COUNT))
            return std::nullopt;
        mask |= uint8_t(1u << *led);
    }
    return mask;
}

std::optional<std::vector<Levels>> parseColours(std::string_view text) {
    std::vector<Levels> colours;
    for (const std::string_view part : split(text, ',')) {
        // One colour that does not parse rejects the whole list.
        const std::optional<Levels> colour = parseColour(std::string(part));
        if (!colour)
            return std::nullopt;
        colours.push_back(*colour);
    }
    return colours;
}

std::optional<int> parseTimeCode(std::string_view text) {
    if (text.size() != 1)
        return std::nullopt;
    const std::optional<uint8_t> digit = hexDigit(text[0], HexLetters::eitherCase);
    return digit ? std::optional<int>(*digit) : std::nullopt;
}

std::string slotsText(const Range& range) {
    // Always written as FIRST-LAST, even for one slot, e.g. "5-5", which parseSlots reads back.
    return std::to_string(range.first) + "-" + std::to_string(range.first + range.count - 1);
}

std::string ledsText(uint8_t leds) {
    std::string list;
    int low = -1, high = -1;
    // Stays true only while each set LED directly follows the one before.
    bool runOfAll = true;
    for (int led = 0; led < int(CELL_COUNT); ++led) {
        if (!(leds & (1u << led)))
            continue;
        list += (list.empty() ? "" : ",") + std::to_string(led);
        if (low < 0)
            low = led;
        else if (led != high + 1)
            runOfAll = false;
        high = led;
    }
    // One unbroken run reads best as FIRST-LAST.
    if (low >= 0 && runOfAll && high > low)
        return std::to_string(low) + "-" + std::to_string(high);
    // A gappy set or a single LED is written as a list, e.g. 0x05 gives "0,2"; an empty mask gives
    // an empty string.
    return list;
}

std::string coloursText(const std::vector<Levels>& colours) {
    std::string text;
    for (const Levels& colour : colours)
        text += (text.empty() ? "" : ",") + colourText(colour);
    return text;
}

std::string timeCodeText(int code) {
    // Only the low four bits are used, so the result is always one digit.
    return std::string(1, "0123456789ABCDEF"[code & 0x0F]);
}

std::string rangeText(const ParameterDeclaration& parameter) {
    switch (parameter.kind) {
    case ParameterKind::slots:
        return "0..75";
    case ParameterKind::leds:
        return "0..7";
    case ParameterKind::colours:
        // Equal bounds read as "1 colour" or "3 colours"; unequal ones as "1..2 colours".
        return parameter.lowest == parameter.highest
                   ? std::to_string(parameter.lowest) + " colour" +
                         (parameter.lowest == 1 ? "" : "s")
                   : std::to_string(parameter.lowest) + ".." + std::to_string(parameter.highest) +
                         " colours";
    case ParameterKind::timeCode:
        return "0..F";
    case ParameterKind::number:
        return std::to_string(parameter.lowest) + ".." + std::to_string(parameter.highest);
    case ParameterKind::choice: {
        std::string text;
        for (const std::string_view choice : parameter.choices)
            text += (text.empty() ? "" : "|") + std::string(choice);
        return text;
    }
    }
    return "";
}

std::string defaultText(const ParameterDeclaration& parameter) {
    switch (parameter.kind) {
    case ParameterKind::slots:
        return "";
    case ParameterKind::leds:
        return ledsText(uint8_t(parameter.fallback));
    case ParameterKind::colours: {
        // The brushes WHITE and BLACK, cut to at most highest, matching what defaultSettings
        // starts with.
        const std::vector<Levels> brushes{WHITE, BLACK};
        return coloursText(std::vector<Levels>(
            brushes.begin(), brushes.begin() + std::min<size_t>(2, size_t(parameter.highest))));
    }
    case ParameterKind::timeCode:
        return timeCodeText(parameter.fallback);
    case ParameterKind::number:
        return std::to_string(parameter.fallback);
    case ParameterKind::choice:
        // For a choice, fallback is an index into choices.
        return std::string(parameter.choices[size_t(parameter.fallback)]);
    }
    return "";
}

} // namespace generate
