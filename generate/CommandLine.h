#pragma once

#include "Generator.h"

#include <string>
#include <vector>

namespace generate {

// Sets the parameter `name` (without dashes) of `settings` from its text as the tool takes it.
// Returns one line saying what is wrong, empty when it is set; `known` is false when the
// generator has no parameter of that name.
struct ParameterProblem {
    std::string text;
    bool known = true;
};
ParameterProblem setParameter(const GeneratorDeclaration& generator, Settings& settings,
                              std::string_view name, std::string_view text);

// The tool's arguments (after "lumastrandctl") that make the same result into `out`: the slots
// always, every other parameter that differs from the tool's default, then the file options.
struct ToolCall {
    std::string from; // empty: no --from
    std::string out = "-";
    bool setLast = false;
    bool allowFlashing = false;
};
std::vector<std::string> toolArguments(const GeneratorDeclaration& generator,
                                       const Settings& settings, const ToolCall& call);

// The arguments as one line for a POSIX shell, each quoted where the shell would split or expand
// it.
std::string shellLine(const std::vector<std::string>& arguments);

} // namespace generate
