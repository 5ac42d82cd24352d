#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

struct Invocation;

// Every option of the tool. A new option is a value here, a row in the option table
// (Options.cpp) and, unless every command takes it, its name in the rows of the commands that do.
enum class Option : unsigned {
    help,
    version,
    quiet,
    verbose,
    device,
    json,
    force,
    lenient,
    play,
    noBackup,
    noVerify,
    wait,
    scale,
    speed,
    latest,
};

class OptionSet {
public:
    constexpr OptionSet() = default;
    constexpr OptionSet(std::initializer_list<Option> options) {
        for (const Option option : options)
            bits |= bit(option);
    }
    constexpr bool has(Option option) const { return (bits & bit(option)) != 0; }
    constexpr void add(Option option) { bits |= bit(option); }
    constexpr OptionSet operator|(OptionSet other) const { return OptionSet(bits | other.bits); }

private:
    constexpr explicit OptionSet(uint32_t bits) : bits(bits) {}
    static constexpr uint32_t bit(Option option) { return uint32_t(1) << unsigned(option); }
    uint32_t bits = 0;
};

// What bash offers after an option or for a command's operands.
enum class Completion { none, lightPath, sequenceFile, colour, slotNumber };

struct OptionRow {
    Option id;
    std::string_view longName;  // without the two dashes
    char shortName;             // 0 when it has none
    std::string_view valueName; // empty for a flag; else "--name VALUE" or "--name=VALUE"
    std::string_view help;
    void (*store)(Invocation& invocation, const std::string& value);
    Completion valueCompletion = Completion::none;
};

std::span<const OptionRow> optionTable();
const OptionRow& optionRow(Option option);

// The options that every command takes, besides those of its row.
inline constexpr OptionSet COMMON_OPTIONS{Option::help, Option::version, Option::quiet,
                                          Option::verbose};
