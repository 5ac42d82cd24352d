/*
 * Turns command-line option text into a generator's settings and back again. setParameter first
 * handles the shared --slots and --leds options. It then looks the name up among the generator's
 * parameters, parses the text by the parameter's kind and checks it against lowest..highest before
 * storing it. toolArguments writes the settings out again, giving only the values that differ from
 * defaultSettings. shellLine joins those arguments into one line quoted for a POSIX shell.
 */
#include "CommandLine.h"

#include <algorithm>

namespace generate {

ParameterProblem setParameter(const GeneratorDeclaration& generator, Settings& settings,
                              std::string_view name, std::string_view text) {
    // The option is built first so that every message names it with its dashes, as typed.
    const std::string option = "--" + std::string(name);
    if (name == "slots") {
        const std::optional<Range> range = parseSlots(text);
        if (!range)
            return {option + ": '" + std::string(text) + "' is not FIRST-LAST of slots 0..75"};
        settings.range.first = range->first;
        settings.range.count = range->count;
        return {};
    }
    if (name == "leds") {
        const std::optional<uint8_t> leds = parseLeds(text);
        if (!leds)
            return {option + ": '" + std::string(text) +
                    "' is not FIRST-LAST or a comma list of LEDs 0..7"};
        settings.range.leds = *leds;
        return {};
    }
    const int index = parameterIndex(generator, name);
    if (index < 0)
        return {std::string(generator.name) + " takes no " + option, false};
    const ParameterDeclaration& parameter = generator.parameters[size_t(index)];
    const std::string takes = option + ": " + std::string(generator.name) + " takes ";
    std::optional<int> number;
    switch (parameter.kind) {
    case ParameterKind::colours: {
        const auto colours = parseColours(text);
        if (!colours)
            return {option + ": '" + std::string(text) +
                    "' is not a comma list of colours (RGB, #RRGGBB or off)"};
        // The number of colours must lie within lowest..highest; for example gradient takes 2 to
        // 8, so a single colour is refused.
        if (int(colours->size()) < parameter.lowest || int(colours->size()) > parameter.highest)
            return {takes + rangeText(parameter) + ", not " + std::to_string(colours->size())};
        settings.colours = *colours;
        return {};
    }
    case ParameterKind::timeCode:
        number = parseTimeCode(text);
        break;
    case ParameterKind::number:
        number = parseNumber(text);
        break;
    case ParameterKind::choice: {
        // A choice must match one of the names exactly, and its position is stored; for example
        // gradient's "leds" stores 1.
        const auto found = std::find(parameter.choices.begin(), parameter.choices.end(), text);
        if (found != parameter.choices.end())
            number = int(found - parameter.choices.begin());
        break;
    }
    // These kinds leave `number` empty, so they always fail the range check below. The --slots and
    // --leds options themselves are handled by name above.
    case ParameterKind::slots:
    case ParameterKind::leds:
        break;
    }
    // A failed parse, an unmatched choice and an out-of-range number all get the same message,
    // which quotes the text as given.
    if (!number || *number < parameter.lowest || *number > parameter.highest)
        return {takes + rangeText(parameter) + ", not '" + std::string(text) + "'"};
    settings.values[size_t(index)] = *number;
    return {};
}

std::vector<std::string> toolArguments(const GeneratorDeclaration& generator,
                                       const Settings& settings, const ToolCall& call) {
    std::vector<std::string> arguments{"generate", std::string(generator.name), "--slots",
                                       slotsText(settings.range)};
    // 0xFF selects every LED, so --leds is written only when some LEDs are left out.
    if (settings.range.leds != 0xFF)
        arguments.insert(arguments.end(), {"--leds", ledsText(settings.range.leds)});
    const Settings defaults = defaultSettings(generator);
    for (size_t i = 0; i < generator.parameters.size(); ++i) {
        const ParameterDeclaration& parameter = generator.parameters[i];
        const std::string option = "--" + std::string(parameter.name);
        const int given = settings.values[i];
        if (parameter.kind == ParameterKind::colours) {
            // Colours are kept in settings.colours rather than in values[i], so the whole list is
            // compared.
            if (settings.colours != defaults.colours)
                arguments.insert(arguments.end(), {option, coloursText(settings.colours)});
        } else if (given != defaults.values[i]) {
            arguments.push_back(option);
            if (parameter.kind == ParameterKind::timeCode)
                arguments.push_back(timeCodeText(given));
            else if (parameter.kind == ParameterKind::choice)
                arguments.emplace_back(parameter.choices[size_t(given)]);
            else
                arguments.push_back(std::to_string(given));
        }
    }
    if (!call.from.empty())
        arguments.insert(arguments.end(), {"--from", call.from});
    if (call.setLast)
        arguments.push_back("--set-last");
    if (call.allowFlashing)
        arguments.push_back("--allow-flashing");
    // A name that starts with a dash would be read as an option.
    if (!call.out.empty() && call.out != "-" && call.out[0] == '-')
        arguments.push_back("--");
    arguments.push_back(call.out);
    return arguments;
}

std::string shellLine(const std::vector<std::string>& arguments) {
    std::string line = "lumastrandctl";
    for (const std::string& argument : arguments) {
        // An argument made only of these characters goes in as it is. An empty one fails the test
        // and comes out as ''.
        const bool plain =
            !argument.empty() && std::all_of(argument.begin(), argument.end(), [](char c) {
                return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       std::string_view("-_.,/+=:@%").find(c) != std::string_view::npos;
            });
        if (plain) {
            line += " " + argument;
            continue;
        }
        std::string quoted = "'";
        for (const char c : argument)
            quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
        line += " " + quoted + "'";
    }
    return line;
}

} // namespace generate
