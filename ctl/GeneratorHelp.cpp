/*
 * Builds the generators' descriptions from the generator table in four forms: text for the
 * generators command, JSON, a usage summary and a troff manual section. Each walks
 * generatorTable() and every generator's parameter declarations, taking the default slot count
 * from defaultSettings and a parameter's limits from rangeText and defaultText, so a new generator
 * or parameter appears in every form. The text listing states hold, fade and seed once and leaves
 * them out of each generator's lines.
 */
#include "GeneratorHelp.h"

#include "Generator.h"
#include "Json.h"

#include <algorithm>

using namespace generate;

namespace {

// Hold, fade and seed mean the same for every generator that takes them: the listing says so once
// and gives the others under each generator.
bool common(const ParameterDeclaration& parameter) {
    return parameter.name == "hold" || parameter.name == "fade" || parameter.name == "seed";
}

// For example "--seed N".
std::string optionText(const ParameterDeclaration& parameter) {
    return "--" + std::string(parameter.name) + " " + parameterValueName(parameter);
}

// "(1..8, 2)": the range and the default.
std::string limits(const ParameterDeclaration& parameter) {
    // Without a default it is just the range, as "(1..8)".
    const std::string fallback = defaultText(parameter);
    return "(" + rangeText(parameter) + (fallback.empty() ? "" : ", " + fallback) + ")";
}

std::string padded(const std::string& text, size_t width) {
    // Pads to the width, but always leaves at least one space: "--seed N" gets 18 spaces to reach
    // 26, a 30-character option gets one.
    return text + std::string(width > text.size() ? width - text.size() : 1, ' ');
}

// The manual's escapes: a dash that is a minus, and a backslash.
std::string troff(std::string_view text) {
    std::string escaped;
    for (const char c : text)
        escaped += c == '-' ? "\\-" : c == '\\' ? "\\e" : std::string(1, c);
    return escaped;
}

} // namespace

std::string parameterValueName(const ParameterDeclaration& parameter) {
    switch (parameter.kind) {
    case ParameterKind::slots:
        return "FIRST-LAST";
    case ParameterKind::leds:
        return "LEDS";
    case ParameterKind::colours:
        // A parameter that takes at most one colour shows a single C.
        return parameter.highest == 1 ? "C" : "C,C,...";
    case ParameterKind::timeCode:
        return "CODE";
    case ParameterKind::number:
        return "N";
    case ParameterKind::choice:
        return "WORD";
    }
    // Reached only for a kind outside the cases above.
    return "";
}

std::string generatorsText() {
    std::string text = "Every generator takes:\n";
    for (const ParameterDeclaration& parameter : rangeParameters())
        text += "  " + padded(optionText(parameter), 26) + std::string(parameter.help) + "\n";
    // The common three are described once here instead of under each generator.
    text += "  " + padded("--hold CODE, --fade CODE", 26) +
            "the slots' hold and fade codes (0..F; each generator's own default)\n";
    text += "  " + padded("--seed N", 26) + "the seed, for the generators that draw at random\n";
    for (const GeneratorDeclaration& generator : generatorTable()) {
        const Settings defaults = defaultSettings(generator);
        // A heading line such as "name: help (3 slots, hold X, fade Y, seeded)", with "seeded"
        // only for a generator that declares seed.
        text += "\n" + std::string(generator.name) + ": " + std::string(generator.help) + " (" +
                std::to_string(defaults.range.count) + " slot" +
                (defaults.range.count == 1 ? "" : "s") + ", hold " +
                timeCodeText(value(generator, defaults, "hold")) + ", fade " +
                timeCodeText(value(generator, defaults, "fade")) +
                (parameterIndex(generator, "seed") >= 0 ? ", seeded" : "") + ")\n";
        for (const ParameterDeclaration& parameter : generator.parameters)
            if (!common(parameter))
                text += "  " + padded(optionText(parameter), 26) + std::string(parameter.help) +
                        " " + limits(parameter) + "\n";
    }
    return text;
}

std::string generatorsJson() {
    std::string json = "{\"schema\":1,\"generators\":[";
    bool firstGenerator = true;
    for (const GeneratorDeclaration& generator : generatorTable()) {
        json += std::string(firstGenerator ? "" : ",") + "{\"name\":" + jsonString(generator.name) +
                ",\"help\":" + jsonString(generator.help) +
                ",\"slots\":" + std::to_string(defaultSettings(generator).range.count) +
                ",\"parameters\":[";
        firstGenerator = false;
        // Unlike the text, the JSON repeats the range parameters under every generator.
        std::vector<ParameterDeclaration> parameters(rangeParameters().begin(),
                                                     rangeParameters().end());
        parameters.insert(parameters.end(), generator.parameters.begin(),
                          generator.parameters.end());
        bool firstParameter = true;
        for (const ParameterDeclaration& parameter : parameters) {
            // Indexed by the kind's value, so this list must stay in ParameterKind's order.
            static constexpr const char* KINDS[] = {"slots",     "leds",   "colours",
                                                    "time_code", "number", "choice"};
            json += std::string(firstParameter ? "" : ",") +
                    "{\"name\":" + jsonString(parameter.name) +
                    ",\"kind\":" + jsonString(KINDS[int(parameter.kind)]) +
                    ",\"help\":" + jsonString(parameter.help);
            firstParameter = false;
            // A choice lists its words instead of a numeric minimum and maximum.
            if (parameter.kind == ParameterKind::choice) {
                json += ",\"choices\":[";
                for (size_t i = 0; i < parameter.choices.size(); ++i)
                    json += (i ? "," : "") + jsonString(parameter.choices[i]);
                json += "]";
            } else {
                json += ",\"min\":" + std::to_string(parameter.lowest) +
                        ",\"max\":" + std::to_string(parameter.highest);
            }
            // The default key is left out when defaultText gives nothing.
            const std::string fallback = defaultText(parameter);
            if (!fallback.empty())
                json += ",\"default\":" + jsonString(fallback);
            json += "}";
        }
        json += "]}";
    }
    return json + "]}\n";
}

std::string generatorsUsage() {
    std::string text;
    for (const GeneratorDeclaration& generator : generatorTable()) {
        std::string own;
        // Leaves out the common parameters and the colours; a choice shows its rangeText instead
        // of the WORD placeholder.
        for (const ParameterDeclaration& parameter : generator.parameters)
            if (!common(parameter) && parameter.kind != ParameterKind::colours)
                own += " [--" + std::string(parameter.name) + " " +
                       (parameter.kind == ParameterKind::choice ? rangeText(parameter)
                                                                : parameterValueName(parameter)) +
                       "]";
        // Two spaces plus a name padded to 11 make 13, so the option line below lines up with the
        // help.
        text += "  " + padded(std::string(generator.name), 11) + std::string(generator.help) + "\n";
        if (!own.empty())
            text += std::string(13, ' ') + own.substr(1) + "\n";
    }
    return text;
}

std::string generatorsManual() {
    std::string text = ".SH GENERATORS\n";
    for (const GeneratorDeclaration& generator : generatorTable()) {
        const Settings defaults = defaultSettings(generator);
        // A tagged paragraph with the name in bold, then the help and the default slot count.
        text += ".TP\n.B " + std::string(generator.name) + "\n" + troff(generator.help) + "; " +
                std::to_string(defaults.range.count) + " slot" +
                (defaults.range.count == 1 ? "" : "s") + " unless given.\n";
        for (const ParameterDeclaration& parameter : generator.parameters)
            text += ".br\n.BI \\-\\-" + troff(parameter.name) + " \" " +
                    troff(parameterValueName(parameter)) + "\"\n" + troff(parameter.help) + " " +
                    troff(limits(parameter)) + "\n";
    }
    return text;
}
