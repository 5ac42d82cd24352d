#include "Arguments.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

struct CommandShape {
    std::string_view name;
    size_t minOperands;
    size_t maxOperands;
    bool json;
};

constexpr size_t ANY = size_t(-1);
constexpr std::array<CommandShape, 8> COMMANDS{{
    {"list", 0, 0, true},
    {"status", 0, 0, true},
    {"upload", 1, 1, false},
    {"download", 1, 1, false},
    {"play", 0, 0, false},
    {"stop", 0, 0, false},
    {"show", 1, ANY, false},
    {"slot", 1, 1, true},
}};

const CommandShape* findCommand(std::string_view name) {
    const auto found = std::find_if(COMMANDS.begin(), COMMANDS.end(),
                                    [&](const CommandShape& shape) { return shape.name == name; });
    return found == COMMANDS.end() ? nullptr : &*found;
}

std::string checkShape(const Invocation& invocation) {
    if (invocation.command.empty())
        return invocation.help || invocation.version ? "" : "no command given";
    const CommandShape* shape = findCommand(invocation.command);
    if (!shape)
        return "unknown command '" + invocation.command + "'";
    const size_t count = invocation.operands.size();
    if (count < shape->minOperands)
        return invocation.command + ": missing " +
               (invocation.command == "show"   ? "colour"
                : invocation.command == "slot" ? "slot number"
                                               : "file name");
    if (count > shape->maxOperands)
        return invocation.command + ": unexpected argument '" +
               invocation.operands[shape->maxOperands] + "'";
    if (invocation.json && !shape->json)
        return invocation.command + ": --json goes with list, status and slot only";
    return "";
}

} // namespace

ParsedArguments parseArguments(const std::vector<std::string>& arguments) {
    ParsedArguments parsed;
    Invocation& invocation = parsed.invocation;
    std::vector<std::string> words;
    bool optionsEnded = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // "-" alone is an operand: standard output for download.
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            words.push_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--json") {
            invocation.json = true;
        } else if (argument == "--force") {
            invocation.force = true;
        } else if (argument == "--quiet") {
            invocation.quiet = true;
        } else if (argument == "--help" || argument == "-h") {
            invocation.help = true;
        } else if (argument == "--version") {
            invocation.version = true;
        } else if (argument == "--device") {
            if (i + 1 == arguments.size()) {
                parsed.error = "--device needs a path";
                return parsed;
            }
            invocation.devicePath = arguments[++i];
        } else if (argument.rfind("--device=", 0) == 0) {
            invocation.devicePath = argument.substr(9);
        } else {
            parsed.error = "unknown option '" + argument + "'";
            return parsed;
        }
    }
    if (invocation.devicePath && invocation.devicePath->empty()) {
        parsed.error = "--device needs a path";
        return parsed;
    }
    if (!words.empty()) {
        invocation.command = words.front();
        invocation.operands.assign(words.begin() + 1, words.end());
    }
    if (!invocation.help && !invocation.version)
        parsed.error = checkShape(invocation);
    return parsed;
}
