/*
 * Turns the argument words into an Invocation and one usage error line. A Parser walks the words
 * once with a shared cursor, `next`, which the option helpers also advance when they take a value.
 * Words that are not options collect in order: the first becomes the command and the rest its
 * operands. Each option is stored when it is met, through its row's store function, and marked in
 * `given`. The first error stops the walk, and only after it, with the command known, are unknown
 * long options and the command's rules checked against the command table.
 */
#include "Arguments.h"

#include "CommandTable.h"
#include "Suggestion.h"

#include <algorithm>
#include <string_view>

namespace {

// Empty when closestName finds nothing, so callers can always append the result to their message.
std::string didYouMean(std::string_view word, const std::vector<std::string_view>& names) {
    const std::optional<std::string> closest = closestName(word, names);
    return closest ? "; did you mean '" + *closest + "'?" : "";
}

std::vector<std::string_view> commandNames() {
    std::vector<std::string_view> names;
    for (const CommandRow& command : commandTable())
        names.push_back(command.name);
    return names;
}

const OptionRow* findLongOption(std::string_view name) {
    for (const OptionRow& option : optionTable())
        if (option.longName == name)
            return &option;
    return nullptr;
}

// Rows whose shortName is 0 have no letter and never match, even when the word holds a '\0'.
const OptionRow* findShortOption(char name) {
    for (const OptionRow& option : optionTable())
        if (option.shortName != 0 && option.shortName == name)
            return &option;
    return nullptr;
}

std::string unknownLongOption(std::string_view name) {
    std::vector<std::string_view> names;
    for (const OptionRow& option : optionTable())
        names.push_back(option.longName);
    const std::optional<std::string> closest = closestName(name, names);
    return "unknown option '--" + std::string(name) + "'" +
           (closest ? "; did you mean '--" + *closest + "'?" : "");
}

// "list, status and slot"
std::string commandsTakingText(Option option) {
    // Joins the names in table order: one name stands alone, two give "a and b", and three give
    // "list, status and slot".
    const std::vector<std::string_view> names = commandsTaking(option);
    std::string text;
    for (size_t i = 0; i < names.size(); ++i)
        text += std::string(i == 0                  ? ""
                            : i + 1 == names.size() ? " and "
                                                    : ", ") +
                std::string(names[i]);
    return text;
}

// The checks run in this order and the first one that fails gives the message, so an unknown
// command is reported before any option it does not take or any operand count.
std::string checkCommand(const Invocation& invocation) {
    if (invocation.command.empty())
        return "no command given";
    const CommandRow* command = findCommand(invocation.command);
    if (!command)
        return "unknown command '" + invocation.command + "'" +
               didYouMean(invocation.command, commandNames());
    for (const OptionRow& option : optionTable())
        if (invocation.given.has(option.id) && !takesOption(*command, option.id))
            return invocation.command + ": --" + std::string(option.longName) + " goes with " +
                   commandsTakingText(option.id) + " only";
    // waitMilliseconds is -1 when --wait's text was no number, and waitText keeps that text for
    // this message.
    if (invocation.waitMilliseconds < 0)
        return "--wait: '" + invocation.waitText +
               "' is not a number of seconds (0 to 86400, at most three decimals)";
    // --show stands for the FILE operand.
    const size_t count = invocation.operands.size() + (invocation.show ? 1 : 0);
    // Example: with show set and one operand, upload (at most 1 operand) counts 2, which exceeds
    // 1, and the index 1 - 1 = 0 names that operand as the unexpected word.
    if (count < command->minOperands)
        return invocation.command + ": missing " + std::string(command->missing);
    if (count > command->maxOperands)
        return invocation.command + ": unexpected argument '" +
               invocation.operands[command->maxOperands - (invocation.show ? 1 : 0)] + "'" +
               (invocation.show ? " (--show stands for FILE)" : "");
    return "";
}

class Parser {
public:
    explicit Parser(const std::vector<std::string>& arguments) : arguments(arguments) {}

    ParsedArguments parse() {
        std::vector<std::string> words;
        bool optionsEnded = false;
        // The loop stops at the first error, so later words are neither read nor stored.
        for (next = 0; next < arguments.size() && parsed.error.empty();) {
            const std::string& argument = arguments[next++];
            // "-" alone is an operand: standard input or output.
            if (optionsEnded || argument.size() < 2 || argument[0] != '-')
                words.push_back(argument);
            else if (argument == "--")
                optionsEnded = true;
            else if (argument[1] == '-')
                longOption(std::string_view(argument).substr(2));
            else
                shortOptions(std::string_view(argument).substr(1));
        }
        if (!parsed.error.empty())
            return parsed;
        Invocation& invocation = parsed.invocation;
        // With no words the command stays empty, and checkCommand reports that unless --help or
        // --version was given.
        if (!words.empty()) {
            invocation.command = words.front();
            invocation.operands.assign(words.begin() + 1, words.end());
        }
        const CommandRow* command = findCommand(invocation.command);
        // Parameters are accepted only for a command whose row has ownOptions; otherwise the first
        // one is reported as an unknown option, with a suggestion taken from the option table.
        if (!invocation.parameters.empty() && (!command || !command->ownOptions))
            parsed.error = unknownLongOption(invocation.parameters.front().name);
        else if (!invocation.help && !invocation.version)
            parsed.error = checkCommand(invocation);
        return parsed;
    }

private:
    // `text` is the word after "--": "device=x" splits into the name "device" and the value "x",
    // and without '=' the whole text is the name.
    void longOption(std::string_view text) {
        const size_t equals = text.find('=');
        const std::string_view name = text.substr(0, equals);
        const OptionRow* option = findLongOption(name);
        if (!option) {
            // Perhaps a parameter of the command's own (generate's); the command is known only
            // once every word is read, so the check waits until then. Such options take a value.
            std::string value;
            // A following word that looks like an option is left for the loop, and the value stays
            // empty; "-" alone is taken as a value.
            if (equals != std::string_view::npos)
                value = std::string(text.substr(equals + 1));
            else if (next < arguments.size() && !startsAnOption(arguments[next]))
                value = arguments[next++];
            parsed.invocation.parameters.push_back({std::string(name), value});
            return;
        }
        // Options without a valueName are flags, and "--name=1" on a flag is an error rather than
        // being ignored.
        if (option->valueName.empty()) {
            if (equals != std::string_view::npos)
                parsed.error = "--" + std::string(name) + " takes no value";
            else
                store(*option, "");
            return;
        }
        // Unlike a parameter, a known option takes the next word even when it begins with '-'.
        if (equals != std::string_view::npos)
            storeValue(*option, std::string(text.substr(equals + 1)));
        else
            storeValue(*option, nextArgument());
    }

    // "-qv" is "-q -v"; an option with a value takes the rest of the word or the next one.
    void shortOptions(std::string_view letters) {
        // For a flag letter f and a letter v that takes a value, "-fv" stores f and then takes v's
        // value from the next word, while "-fvx" takes "x". The return after a value ends the
        // word, so letters after it are never read as options.
        for (size_t at = 0; at < letters.size(); ++at) {
            const OptionRow* option = findShortOption(letters[at]);
            if (!option) {
                parsed.error = "unknown option '-" + std::string(1, letters[at]) + "'";
                return;
            }
            if (!option->valueName.empty()) {
                const std::string_view rest = letters.substr(at + 1);
                storeValue(*option, rest.empty() ? nextArgument() : std::string(rest));
                return;
            }
            store(*option, "");
        }
    }

    static bool startsAnOption(const std::string& word) {
        return word.size() > 1 && word[0] == '-';
    }

    // Gives an empty optional at the end of the arguments, which storeValue turns into a "needs a
    // value" error.
    std::optional<std::string> nextArgument() {
        if (next == arguments.size())
            return std::nullopt;
        return arguments[next++];
    }

    // An empty value, such as "--device=", is refused the same way as a missing one.
    void storeValue(const OptionRow& option, const std::optional<std::string>& value) {
        if (!value || value->empty())
            parsed.error = "--" + std::string(option.longName) + " needs a value: --" +
                           std::string(option.longName) + " " + std::string(option.valueName);
        else
            store(option, *value);
    }

    // Marking the option in `given` is what lets checkCommand refuse it for a command that does
    // not take it.
    void store(const OptionRow& option, const std::string& value) {
        option.store(parsed.invocation, value);
        parsed.invocation.given.add(option.id);
    }

    // Held by reference, so the vector must outlive the Parser; parseArguments keeps both within
    // one call.
    const std::vector<std::string>& arguments;
    size_t next = 0;
    ParsedArguments parsed;
};

} // namespace

ParsedArguments parseArguments(const std::vector<std::string>& arguments) {
    return Parser(arguments).parse();
}
