#pragma once

#include "Options.h"

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

struct Invocation;
struct Console;

using CommandFunction = int (*)(const Invocation& invocation, Console& console);

// One row for each command: parsing, dispatch, --help and the bash completion all come from
// the table in CommandTable.cpp, so a new command is a function and a row.
struct CommandRow {
    std::string_view name;
    std::string_view operands; // as --help shows them: "FILE", "COLOUR..."
    size_t minOperands;
    size_t maxOperands;
    std::string_view missing; // what a missing operand is called: "file name"
    OptionSet options;        // besides COMMON_OPTIONS
    CommandFunction run;
    std::string_view help;
    Completion completion; // for its operands
    // Takes long options beyond the tool's own, which the command itself reads and checks
    // (Invocation::parameters).
    bool ownOptions = false;
};

inline constexpr size_t ANY_NUMBER = size_t(-1);

std::span<const CommandRow> commandTable();
// Nothing for a name that is no command.
const CommandRow* findCommand(std::string_view name);
// Whether `command` takes `option`, common options included.
bool takesOption(const CommandRow& command, Option option);
// The names of the commands that take `option`, in the table's order.
std::vector<std::string_view> commandsTaking(Option option);
