#include "CommandTable.h"

#include "Commands.h"

#include <algorithm>
#include <array>

namespace {

const std::array<CommandSpec, 10> COMMANDS{{
    {"list",
     "",
     0,
     0,
     "",
     {Option::json},
     listCommand,
     "every light found, its path and whether it opens",
     Completion::none},
    {"status",
     "",
     0,
     0,
     "",
     {Option::device, Option::json},
     statusCommand,
     "whether a light is there and opens, and its active slot count",
     Completion::none},
    {"upload",
     "FILE",
     1,
     1,
     "file name",
     {Option::device},
     uploadCommand,
     "write the sequence file FILE (- for standard input) into the light and play it",
     Completion::sequenceFile},
    {"download",
     "FILE",
     1,
     1,
     "file name",
     {Option::device, Option::force},
     downloadCommand,
     "save the light's sequence as exactly FILE (- for standard output)",
     Completion::sequenceFile},
    {"play",
     "",
     0,
     0,
     "",
     {Option::device},
     playCommand,
     "start the light's sequence",
     Completion::none},
    {"stop",
     "",
     0,
     0,
     "",
     {Option::device},
     stopCommand,
     "stop the light's sequence",
     Completion::none},
    {"show",
     "COLOUR...",
     1,
     ANY_NUMBER,
     "colour",
     {Option::device},
     showCommand,
     "show one colour on all 8 LEDs, or 8 colours (RGB, #RRGGBB or off)",
     Completion::colour},
    {"slot",
     "N",
     1,
     1,
     "slot number",
     {Option::device, Option::json},
     slotCommand,
     "print slot N (0..75) as a line of the sequence file",
     Completion::slotNumber},
    {"render",
     "FILE OUT",
     2,
     2,
     "file name",
     {Option::scale, Option::speed, Option::force},
     renderCommand,
     "draw one round of FILE as an animated OUT.gif, or the whole table as OUT.png",
     Completion::sequenceFile},
    {"check",
     "FILE",
     1,
     1,
     "file name",
     {Option::json},
     checkCommand,
     "list where FILE's show may flash more than three times a second",
     Completion::sequenceFile},
}};

} // namespace

std::span<const CommandSpec> commandTable() {
    return COMMANDS;
}

const CommandSpec* findCommand(std::string_view name) {
    const auto found = std::find_if(COMMANDS.begin(), COMMANDS.end(),
                                    [&](const CommandSpec& spec) { return spec.name == name; });
    return found == COMMANDS.end() ? nullptr : &*found;
}

bool takesOption(const CommandSpec& command, Option option) {
    return COMMON_OPTIONS.has(option) || command.options.has(option);
}
