#include "Usage.h"

#include "CommandTable.h"
#include "ExitStatus.h"
#include "GeneratorHelp.h"

#include <algorithm>
#include <vector>

// Windows builds ship a readme beside the program instead of manual pages.
#ifdef _WIN32
#define SEE_ALSO "README.txt beside lumastrandctl.exe"
#else
#define SEE_ALSO "lumastrandctl(1)"
#endif

namespace {

struct Row {
    std::string left;
    std::string right;
};

void appendRows(std::string& text, const std::vector<Row>& rows) {
    size_t width = 0;
    for (const Row& row : rows)
        width = std::max(width, row.left.size());
    for (const Row& row : rows)
        text += "  " + row.left + std::string(width + 2 - row.left.size(), ' ') + row.right + '\n';
}

// "(list, status, slot)", or "(every command but list)" when that is shorter.
std::string commandsTaking(Option option) {
    std::string taking, others;
    for (const CommandRow& command : commandTable()) {
        std::string& names = command.options.has(option) ? taking : others;
        names += (names.empty() ? "" : ", ") + std::string(command.name);
    }
    return others.size() < taking.size() ? "(all but " + others + ")" : "(" + taking + ")";
}

std::vector<Row> commandRows() {
    std::vector<Row> rows;
    for (const CommandRow& command : commandTable())
        rows.push_back({std::string(command.name) +
                            (command.operands.empty() ? "" : " " + std::string(command.operands)),
                        std::string(command.help)});
    return rows;
}

std::vector<Row> optionRows() {
    std::vector<Row> rows;
    for (const OptionRow& option : optionTable()) {
        std::string left = option.shortName ? std::string("-") + option.shortName + ", " : "    ";
        left += "--" + std::string(option.longName);
        if (!option.valueName.empty())
            left += " " + std::string(option.valueName);
        std::string right(option.help);
        if (!COMMON_OPTIONS.has(option.id))
            right += " " + commandsTaking(option.id);
        rows.push_back({left, right});
    }
    return rows;
}

std::vector<Row> exitStatusRows() {
    std::vector<Row> rows;
    for (const ExitStatusMeaning& entry : exitStatusTable())
        rows.push_back({std::to_string(int(entry.status)), std::string(entry.meaning)});
    return rows;
}

} // namespace

std::string usageText() {
    std::string text = "Usage: lumastrandctl [OPTION]... COMMAND [ARGUMENT]...\n"
                       "Drives a LumaStrand light: the first one that opens, or the one given "
                       "with --device.\n\nCommands:\n";
    appendRows(text, commandRows());
    text += "\nGenerators (generate NAME; 'lumastrandctl generators' lists every parameter):\n";
    text += generatorsUsage();
    text += "\nOptions (the commands in brackets take them; the others, every command):\n";
    appendRows(text, optionRows());
    text += "\nExit status:\n";
    appendRows(text, exitStatusRows());
    text += "A signal ends the tool by that signal. See " SEE_ALSO ".\n";
    return text;
}
