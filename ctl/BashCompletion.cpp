/*
 * Builds the bash completion script as one string from the option, command and generator tables.
 * The script first completes the value of an option just typed. It then walks the typed words to
 * find the command and its first operand, skipping option values as the parser does. A word
 * starting with '-' is offered the options the found command takes, plus, for generate, those of
 * the named generator. Any other word is offered the command names or the command's own operand
 * completion.
 */
#include "BashCompletion.h"

#include "CommandTable.h"
#include "Generator.h"

#include <set>

using namespace generate;

namespace {

// Generator names separated by spaces, in table order.
std::string generatorNames() {
    std::string names;
    for (const GeneratorDeclaration& generator : generatorTable())
        names += (names.empty() ? "" : " ") + std::string(generator.name);
    return names;
}

// The shell words that complete one operand or option value of this kind.
std::string completionFor(Completion completion) {
    // Each case returns bash text that is pasted into a case branch; $cur and $operands are locals
    // of the script.
    switch (completion) {
    case Completion::lightPath:
        return "COMPREPLY=($(compgen -W \"$(lumastrandctl list 2>/dev/null | cut -f1)\" -- "
               "\"$cur\"))";
    case Completion::sequenceFile:
        return "_filedir lsSeq";
    case Completion::colour:
        return "COMPREPLY=($(compgen -W 'off' -- \"$cur\"))";
    // Only the first operand is a slot number, and 0 to 75 covers the range slot's help text
    // gives.
    case Completion::slotNumber:
        return "[[ $operands -eq 0 ]] && COMPREPLY=($(compgen -W \"$(seq 0 75)\" -- \"$cur\"))";
    // generate's first operand is a generator name, and later operands are sequence files.
    case Completion::generator:
        return "if [[ $operands -eq 0 ]]; then COMPREPLY=($(compgen -W '" + generatorNames() +
               "' -- \"$cur\")); else _filedir lsSeq; fi";
    case Completion::showName:
        return "COMPREPLY=($(compgen -W \"$(lumastrandctl shows 2>/dev/null | cut -f1)\" -- "
               "\"$cur\"))";
    // none falls through to ":", the bash no-op, so a branch never has an empty body.
    case Completion::none:
        break;
    }
    return ":";
}

// Every generator parameter, each name once, in the order the generators declare them.
std::vector<ParameterDeclaration> generatorParameters() {
    // Range parameters come first, and the set keeps only the first declaration of each name, so a
    // generator that repeats a name adds nothing.
    std::vector<ParameterDeclaration> all(rangeParameters().begin(), rangeParameters().end());
    std::set<std::string_view> seen;
    for (const ParameterDeclaration& parameter : all)
        seen.insert(parameter.name);
    for (const GeneratorDeclaration& generator : generatorTable())
        for (const ParameterDeclaration& parameter : generator.parameters)
            if (seen.insert(parameter.name).second)
                all.push_back(parameter);
    return all;
}

// The words bash offers for a parameter's value: its choices, or the 16 codes.
std::string parameterValueWords(const ParameterDeclaration& parameter) {
    // Parameters with neither choices nor a time code give an empty string, and the caller then
    // writes no branch for them.
    if (parameter.kind == ParameterKind::timeCode)
        return "0 1 2 3 4 5 6 7 8 9 A B C D E F";
    std::string words;
    for (const std::string_view choice : parameter.choices)
        words += (words.empty() ? "" : " ") + std::string(choice);
    return words;
}

// A null command means no command is known yet, so every option is offered.
std::string optionWords(const CommandRow* command) {
    std::string words;
    for (const OptionRow& option : optionTable())
        if (!command || takesOption(*command, option.id))
            words += (words.empty() ? "--" : " --") + std::string(option.longName);
    return words;
}

// The names are joined with " | " into one bash case pattern. Generator parameters are included
// because the parser gives each of them a value too, so the walk must skip that word.
std::string optionsWithValues() {
    std::string names;
    for (const OptionRow& option : optionTable())
        if (!option.valueName.empty())
            names += (names.empty() ? "--" : " | --") + std::string(option.longName);
    for (const ParameterDeclaration& parameter : generatorParameters())
        names += (names.empty() ? "--" : " | --") + std::string(parameter.name);
    return names;
}

// generate's options for the generator named by its first operand.
std::string generatorOptionCases(const CommandRow& command) {
    // The inner case matches $first, the generator name typed as the first operand; an unknown or
    // missing name gets only the command's own options.
    std::string cases =
        "            " + std::string(command.name) + ")\n                case $first in\n";
    for (const GeneratorDeclaration& generator : generatorTable()) {
        std::string words = optionWords(&command);
        for (const ParameterDeclaration& parameter : rangeParameters())
            words += " --" + std::string(parameter.name);
        for (const ParameterDeclaration& parameter : generator.parameters)
            words += " --" + std::string(parameter.name);
        cases += "                    " + std::string(generator.name) +
                 ") COMPREPLY=($(compgen -W '" + words + "' -- \"$cur\")) ;;\n";
    }
    cases += "                    *) COMPREPLY=($(compgen -W '" + optionWords(&command) +
             "' -- \"$cur\")) ;;\n                esac\n                ;;\n";
    return cases;
}

} // namespace

std::string bashCompletionScript() {
    std::string script = "# bash completion for lumastrandctl, made from its command table\n\n"
                         "_lumastrandctl() {\n"
                         "    local cur prev words cword\n"
                         "    _init_completion || return\n\n"
                         "    case $prev in\n";
    for (const OptionRow& option : optionTable())
        if (!option.valueName.empty())
            script += "        --" + std::string(option.longName) + ")\n            " +
                      completionFor(option.valueCompletion) +
                      "\n            return\n            ;;\n";
    // Parameters with free-form values get no branch, so bash offers nothing for them.
    for (const ParameterDeclaration& parameter : generatorParameters())
        if (!parameterValueWords(parameter).empty())
            script += "        --" + std::string(parameter.name) +
                      ")\n            COMPREPLY=($(compgen -W '" + parameterValueWords(parameter) +
                      "' -- \"$cur\"))\n            return\n            ;;\n";
    script += "    esac\n\n"
              "    # The command is the first word that is neither an option nor an option's "
              "value.\n"
              "    local i command= first= operands=0\n"
              "    for ((i = 1; i < cword; i++)); do\n"
              "        case ${words[i]} in\n";
    const std::string withValues = optionsWithValues();
    // With no option taking a value the pattern would have no names, so the line is left out.
    if (!withValues.empty())
        script += "            " + withValues + ") ((i++)) ;;\n";
    // "-?*" skips options but not "-" alone, which the parser also treats as an operand.
    script += "            -?*) ;;\n"
              "            *)\n"
              "                if [[ -z $command ]]; then\n"
              "                    command=${words[i]}\n"
              "                else\n"
              "                    ((operands++ == 0)) && first=${words[i]}\n"
              "                fi\n"
              "                ;;\n"
              "        esac\n"
              "    done\n\n"
              "    if [[ $cur == -* ]]; then\n"
              "        case $command in\n";
    // One branch per command, in table order; a command with ownOptions gets the per-generator
    // case instead.
    for (const CommandRow& command : commandTable())
        script += command.ownOptions
                      ? generatorOptionCases(command)
                      : "            " + std::string(command.name) + ") COMPREPLY=($(compgen -W '" +
                            optionWords(&command) + "' -- \"$cur\")) ;;\n";
    script += "            *) COMPREPLY=($(compgen -W '" + optionWords(nullptr) +
              "' -- \"$cur\")) ;;\n"
              "        esac\n"
              "        return\n"
              "    fi\n\n"
              "    case $command in\n"
              "        '')\n"
              "            COMPREPLY=($(compgen -W '";
    std::string names;
    for (const CommandRow& command : commandTable())
        names += (names.empty() ? "" : " ") + std::string(command.name);
    script += names + "' -- \"$cur\"))\n            ;;\n";
    // Commands whose completion is none get no branch, so their operands are offered nothing.
    for (const CommandRow& command : commandTable())
        if (command.completion != Completion::none)
            script += "        " + std::string(command.name) + ")\n            " +
                      completionFor(command.completion) + "\n            ;;\n";
    // The "&&" registers the function only if its definition succeeded.
    script += "    esac\n"
              "} &&\n"
              "    complete -F _lumastrandctl lumastrandctl\n";
    return script;
}
