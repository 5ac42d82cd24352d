#include "Usage.h"

#include "CommandTable.h"
#include "ExitStatus.h"
#include "GeneratorHelp.h"

#include <algorithm>
#include <string_view>
#include <vector>

// Windows builds ship a readme beside the program instead of manual pages, and a console program
// there is ended by Ctrl+C rather than by signals.
#ifdef _WIN32
#define SEE_ALSO "README.txt beside lumastrandctl.exe"
#define INTERRUPTS                                                                                 \
    "Ctrl+C or Ctrl+Break ends the tool as it ends any console program, an upload only once it "   \
    "is complete."
#else
#define SEE_ALSO "lumastrandctl(1)"
#define INTERRUPTS "A signal ends the tool by that signal."
#endif

namespace {

// A console window as it opens is 80 columns wide and breaks a line that fills it, leaving an
// empty one after it: no line of the text is longer than this.
constexpr size_t COLUMNS = 79;

// `line` followed by `words`, broken at spaces into lines of at most COLUMNS, each further line
// indented by `indent` spaces; a word longer than a line stands alone.
std::string wrapped(std::string line, size_t indent, std::string_view words) {
    std::string text;
    bool lineHasWords = false;
    for (size_t start = 0; start < words.size();) {
        const size_t end = std::min(words.find(' ', start), words.size());
        const std::string_view word = words.substr(start, end - start);
        if (lineHasWords && line.size() + 1 + word.size() > COLUMNS) {
            text += line + '\n';
            line.assign(indent, ' ');
            lineHasWords = false;
        }
        if (lineHasWords)
            line += ' ';
        line += word;
        lineHasWords = true;
        start = end + 1;
    }
    return text + line + '\n';
}

struct Row {
    std::string left;
    std::string right;
};

void appendRows(std::string& text, const std::vector<Row>& rows) {
    size_t width = 0;
    for (const Row& row : rows)
        width = std::max(width, row.left.size());
    for (const Row& row : rows)
        text += wrapped("  " + row.left + std::string(width + 2 - row.left.size(), ' '), width + 4,
                        row.right);
}

// "(list, status, slot)", or "(all but list)" when that is shorter.
std::string commandsTakingText(Option option) {
    const std::vector<std::string_view> taking = commandsTaking(option);
    std::string takingText, othersText;
    for (const CommandRow& command : commandTable()) {
        const bool takes = std::find(taking.begin(), taking.end(), command.name) != taking.end();
        std::string& names = takes ? takingText : othersText;
        names += (names.empty() ? "" : ", ") + std::string(command.name);
    }
    return othersText.size() < takingText.size() ? "(all but " + othersText + ")"
                                                 : "(" + takingText + ")";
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
            right += " " + commandsTakingText(option.id);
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
    std::string text = "Usage: lumastrandctl [OPTION]... COMMAND [ARGUMENT]...\n";
    text += wrapped("", 0,
                    "Drives a LumaStrand light: the first one that opens, or the one given with "
                    "--device.");
    text += "\nCommands:\n";
    appendRows(text, commandRows());
    text += "\n" + wrapped("", 0,
                           "Generators (generate NAME; 'lumastrandctl generators' lists every "
                           "parameter):");
    text += generatorsUsage();
    text +=
        "\n" +
        wrapped("", 0, "Options (the commands in brackets take them; the others, every command):");
    appendRows(text, optionRows());
    text += "\nExit status:\n";
    appendRows(text, exitStatusRows());
    text += wrapped("", 0, INTERRUPTS " See " SEE_ALSO ".");
    return text;
}
