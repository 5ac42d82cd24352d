#pragma once

#include "ColourText.h"
#include "Sequencetable.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace generate {

// What a parameter's value is and how it is written: the editor's form, the tool's options and
// their checks, the help and the JSON listing all follow the kind.
enum class ParameterKind {
    slots,    // "FIRST-LAST" or "N": the slots written
    leds,     // "FIRST-LAST" or "A,B,C": the LEDs written
    colours,  // "C,C,...": lowest..highest colours in any form parseColour reads
    timeCode, // one hex digit 0..F
    number,   // a whole number in lowest..highest
    choice,   // one of `choices`
};

struct ParameterDeclaration {
    std::string_view name; // also the tool's option, without its dashes
    ParameterKind kind;
    int lowest = 0; // number: its range; colours: how many; choice: 0
    int highest = 0;
    int fallback = 0; // number and time code: the default; choice: the default's index
    std::span<const std::string_view> choices = {};
    std::string_view help = {};
};

// The parameters every generator takes, before its own: where it writes.
std::span<const ParameterDeclaration> rangeParameters();

constexpr ParameterDeclaration coloursParameter(int lowest, int highest, std::string_view help) {
    return {"colours", ParameterKind::colours, lowest, highest, 0, {}, help};
}
constexpr ParameterDeclaration holdParameter(int fallback) {
    return {"hold", ParameterKind::timeCode, 0, 15, fallback, {}, "hold code of each slot"};
}
constexpr ParameterDeclaration fadeParameter(int fallback) {
    return {"fade", ParameterKind::timeCode, 0, 15, fallback, {}, "fade code of each slot"};
}
constexpr ParameterDeclaration seedParameter() {
    return {"seed", ParameterKind::number, 0, 999999999, 1, {}, "another seed, another pattern"};
}

// The editor's starting brushes, left and right: what a generator paints without colours given.
inline constexpr Levels WHITE{15, 15, 15};
inline constexpr Levels BLACK{0, 0, 0};

// Where a generator writes: slots first..first+count-1 and the LEDs of the mask (LED 0 in bit 0).
struct Range {
    unsigned first = 0;
    unsigned count = 0;
    uint8_t leds = 0xFF;
    bool operator==(const Range&) const = default;
};

// "FIRST-LAST" or a single slot; nothing when it is no range of slots 0..75.
std::optional<Range> parseSlots(std::string_view text);
// "FIRST-LAST" or a comma list of LEDs 0..7, as a mask; nothing when it is neither.
std::optional<uint8_t> parseLeds(std::string_view text);
std::optional<std::vector<Levels>> parseColours(std::string_view text);
// One hex digit, either case.
std::optional<int> parseTimeCode(std::string_view text);
std::optional<int> parseNumber(std::string_view text);

// The forms the parsers read back: "12-43", "0-7" or "0,2,4", "FFF,000", "A".
std::string slotsText(const Range& range);
std::string ledsText(uint8_t leds);
std::string coloursText(const std::vector<Levels>& colours);
std::string timeCodeText(int code);

// "0..F", "1..8", "forward|backward|bounce", "2..8 colours": what --help and the form show.
std::string rangeText(const ParameterDeclaration& parameter);
// The default as the tool writes it: "2", "forward", "FFF,000"; empty for slots.
std::string defaultText(const ParameterDeclaration& parameter);

} // namespace generate
