/*
 * Holds the one table of commands that argument parsing and the completion script read. Each row
 * gives the command's name, its operand line, its least and most operands, and the noun used after
 * "missing". It also gives the options the command takes beyond the common ones, its handler, a
 * help line and its operand completion, and, for generate, marks that it accepts options of its
 * own. The lookups below scan the table linearly, and commandsTaking and the completion script
 * both follow row order.
 */
#include "CommandTable.h"

#include "Commands.h"

#include <algorithm>

namespace {

using enum Option;

// clang-format off
constexpr CommandRow COMMANDS[] = {
    {"list", "", 0, 0, "", {json}, listCommand,
     "every light found, its path and whether it opens", Completion::none},
    {"status", "", 0, 0, "", {device, json, wait}, statusCommand,
     "whether a light is there and opens, and its active slot count", Completion::none},
    {"upload", "FILE", 1, 1, "file name", {device, wait, lenient, noBackup, noVerify, show},
     uploadCommand,
     "back the light up, write FILE (- for standard input), check and play it",
     Completion::sequenceFile},
    {"download", "FILE", 1, 1, "file name", {device, wait, force, play}, downloadCommand,
     "save the light's sequence as exactly FILE (- for standard output)",
     Completion::sequenceFile},
    {"backups", "", 0, 0, "", {latest}, backupsCommand,
     "upload's backups of the light, newest first, with their slot counts",
     Completion::none},
    {"play", "", 0, 0, "", {device, wait}, playCommand, "start the light's sequence", Completion::none},
    {"stop", "", 0, 0, "", {device, wait}, stopCommand, "stop the light's sequence", Completion::none},
    {"show", "COLOUR...", 1, ANY_NUMBER, "colour", {device, wait}, showCommand,
     "show one colour on all 8 LEDs, or 8 colours (RGB, #RRGGBB or off)", Completion::colour},
    {"slot", "N [LINE]", 1, 2, "slot number", {device, json, wait}, slotCommand,
     "print slot N (0..75) as a line of the file, or write LINE into it",
     Completion::slotNumber},
    {"render", "FILE OUT", 2, 2, "file name", {lenient, scale, speed, force, show}, renderCommand,
     "draw one round of FILE as an animated OUT.gif, or the whole table as OUT.png",
     Completion::sequenceFile},
    {"check", "FILE", 1, 1, "file name", {lenient, json, show}, checkCommand,
     "list where FILE's show may flash more than three times a second",
     Completion::sequenceFile},
    {"generators", "", 0, 0, "", {json}, generatorsCommand,
     "list the pattern generators and their parameters", Completion::none},
    {"generate", "NAME OUT", 2, 2, "generator name or output file", {from, setLast, allowFlashing, force},
     generateCommand,
     "write a sequence file OUT (- for standard output) with a generated pattern",
     Completion::generator, true},
    {"shows", "", 0, 0, "", {json}, showsCommand,
     "the gallery's shows, with their tags and files", Completion::none},
    {"code", "FILE", 1, 1, "file name", {lenient, show}, codeCommand,
     "print FILE as a show code, one line to pass on in a message", Completion::sequenceFile},
    {"decode", "CODE OUT", 2, 2, "show code", {force}, decodeCommand,
     "write the show code CODE (- for standard input) as the sequence file OUT",
     Completion::none},
};
// clang-format on

} // namespace

// The span covers the whole constant array, which lives for the whole program.
std::span<const CommandRow> commandTable() {
    return COMMANDS;
}

// Matches exactly and is case-sensitive; an empty name finds nothing, since every row has a name.
const CommandRow* findCommand(std::string_view name) {
    const auto found = std::find_if(std::begin(COMMANDS), std::end(COMMANDS),
                                    [&](const CommandRow& row) { return row.name == name; });
    return found == std::end(COMMANDS) ? nullptr : &*found;
}

bool takesOption(const CommandRow& command, Option option) {
    // An option in COMMON_OPTIONS is taken by every command, whatever its row lists.
    return COMMON_OPTIONS.has(option) || command.options.has(option);
}

// Names come in table order, and checkCommand joins them into its "goes with" message.
std::vector<std::string_view> commandsTaking(Option option) {
    std::vector<std::string_view> names;
    for (const CommandRow& command : commandTable())
        if (takesOption(command, option))
            names.push_back(command.name);
    return names;
}
