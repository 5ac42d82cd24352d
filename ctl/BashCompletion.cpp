#include "BashCompletion.h"

#include "CommandTable.h"

namespace {

// The shell words that complete one operand or option value of this kind.
std::string completionFor(Completion completion) {
    switch (completion) {
    case Completion::lightPath:
        return "COMPREPLY=($(compgen -W \"$(lumastrandctl list 2>/dev/null | cut -f1)\" -- "
               "\"$cur\"))";
    case Completion::sequenceFile:
        return "_filedir lsSeq";
    case Completion::colour:
        return "COMPREPLY=($(compgen -W 'off' -- \"$cur\"))";
    case Completion::slotNumber:
        return "[[ $operands -eq 0 ]] && COMPREPLY=($(compgen -W \"$(seq 0 75)\" -- \"$cur\"))";
    case Completion::showName:
        return "COMPREPLY=($(compgen -W \"$(lumastrandctl shows 2>/dev/null | cut -f1)\" -- "
               "\"$cur\"))";
    case Completion::none:
        break;
    }
    return ":";
}

std::string optionWords(const CommandRow* command) {
    std::string words;
    for (const OptionRow& option : optionTable())
        if (!command || takesOption(*command, option.id))
            words += (words.empty() ? "--" : " --") + std::string(option.longName);
    return words;
}

std::string optionsWithValues() {
    std::string names;
    for (const OptionRow& option : optionTable())
        if (!option.valueName.empty())
            names += (names.empty() ? "--" : " | --") + std::string(option.longName);
    return names;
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
    script += "    esac\n\n"
              "    # The command is the first word that is neither an option nor an option's "
              "value.\n"
              "    local i command= operands=0\n"
              "    for ((i = 1; i < cword; i++)); do\n"
              "        case ${words[i]} in\n";
    const std::string withValues = optionsWithValues();
    if (!withValues.empty())
        script += "            " + withValues + ") ((i++)) ;;\n";
    script += "            -?*) ;;\n"
              "            *)\n"
              "                if [[ -z $command ]]; then\n"
              "                    command=${words[i]}\n"
              "                else\n"
              "                    ((operands++))\n"
              "                fi\n"
              "                ;;\n"
              "        esac\n"
              "    done\n\n"
              "    if [[ $cur == -* ]]; then\n"
              "        case $command in\n";
    for (const CommandRow& command : commandTable())
        script += "            " + std::string(command.name) + ") COMPREPLY=($(compgen -W '" +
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
    for (const CommandRow& command : commandTable())
        if (command.completion != Completion::none)
            script += "        " + std::string(command.name) + ")\n            " +
                      completionFor(command.completion) + "\n            ;;\n";
    script += "    esac\n"
              "} &&\n"
              "    complete -F _lumastrandctl lumastrandctl\n";
    return script;
}
