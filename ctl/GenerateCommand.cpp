/*
 * Implements the generators and generate commands. generate looks up the generator, applies each
 * long option from Invocation::parameters to its default settings, fits the length unless --slots
 * was given, and checks the whole. It then fills a table, empty or read from --from, and writes
 * the text to standard output or through a reserved file. A flashing warning ends it with
 * EXIT_FLASHES unless --allow-flashing is given. Every usage error ends with a hint to run
 * generators.
 */
#include "CommandLine.h"
#include "CommandSupport.h"
#include "Generate.h"
#include "GeneratorHelp.h"
#include "SequenceText.h"
#include "Suggestion.h"

// generators lists the pattern generators; generate writes one's pattern into a sequence file,
// new or a copy of another, and refuses a show that may flash unless told otherwise.

using namespace generate;

namespace {

// Every refusal about the generator or its options comes here, so the hint always follows the
// message.
int usageError(Console& console, const std::string& message) {
    report(console, EXIT_USAGE, message);
    console.err << "Try '" << PROGRAM_NAME << " generators'.\n";
    return EXIT_USAGE;
}

// Empty when closestName finds nothing near; the prefix lets options be suggested with their
// dashes.
std::string didYouMean(std::string_view word, const std::vector<std::string_view>& names,
                       const std::string& prefix) {
    const std::optional<std::string> closest = closestName(word, names);
    return closest ? "; did you mean '" + prefix + *closest + "'?" : "";
}

std::string unknownGenerator(const std::string& name) {
    std::vector<std::string_view> names;
    for (const GeneratorDeclaration& generator : generatorTable())
        names.push_back(generator.name);
    return "unknown generator '" + name + "'" + didYouMean(name, names, "");
}

// Suggestions come from the range parameters every generator takes as well as the generator's own,
// so a misspelt common option is matched too.
std::string unknownParameter(const GeneratorDeclaration& generator, const std::string& name) {
    std::vector<std::string_view> names;
    for (const ParameterDeclaration& parameter : rangeParameters())
        names.push_back(parameter.name);
    for (const ParameterDeclaration& parameter : generator.parameters)
        names.push_back(parameter.name);
    return std::string(generator.name) + " takes no option '--" + name + "'" +
           didYouMean(name, names, "--");
}

} // namespace

// The flush puts a failed write into the stream's state before it is tested.
int generatorsCommand(const Invocation& invocation, Console& console) {
    console.out << (invocation.json ? generatorsJson() : generatorsText()) << std::flush;
    return console.out ? EXIT_DONE : outputFailed(console);
}

// The generator name is checked before the output name, so an unknown generator is reported even
// when the output name is empty.
int generateCommand(const Invocation& invocation, Console& console) {
    const std::string& name = invocation.operands[0];
    const std::string& out = invocation.operands[1];
    const GeneratorDeclaration* generator = findGenerator(name);
    if (!generator)
        return usageError(console, unknownGenerator(name));
    if (out.empty())
        return refuseEmptyName(console, "generate");

    Settings settings = defaultSettings(*generator);
    bool slotsGiven = false;
    for (const Invocation::Parameter& parameter : invocation.parameters) {
        // An option with no value is refused before setParameter sees it.
        if (parameter.value.empty())
            return usageError(console, "--" + parameter.name + " needs a value");
        // known false means this generator takes no such option; a non-empty text means the value
        // was rejected.
        const ParameterProblem problem =
            setParameter(*generator, settings, parameter.name, parameter.value);
        if (!problem.known)
            return usageError(console, unknownParameter(*generator, parameter.name));
        if (!problem.text.empty())
            return usageError(console, problem.text);
        slotsGiven = slotsGiven || parameter.name == "slots";
    }
    // One round of the pattern as the other parameters make it, as far as the table goes.
    if (!slotsGiven)
        fitLength(*generator, settings);
    // Checked after fitLength, so a fitted length is checked too.
    if (const std::string problem = settingsProblem(*generator, settings); !problem.empty())
        return usageError(console, problem);

    // A new sequence is the editor's New; a copy of another keeps its count unless asked.
    SequenceTable table;
    if (invocation.from)
        if (const int status = readSequenceArgument(*invocation.from, invocation, console, table))
            return status;
    // A new table always gets its count set; a copy keeps the count it had unless setLast asks.
    const bool setLast = invocation.setLast || !invocation.from;
    const Generated generated = generateInto(table, *generator, settings, setLast);
    // With flashing allowed the warning goes to err as a message and the file is still written.
    if (!generated.warning.empty()) {
        if (!invocation.allowFlashing)
            return report(console, EXIT_FLASHES,
                          name + ": the show " + generated.warning +
                              "; nothing written (--allow-flashing writes it all the same)");
        report(console, EXIT_DONE, "warning: " + fileLabel(out, true) + " " + generated.warning);
    }

    const std::string text = formatSequence(table);
    // "-" writes to standard output, refused at once if it was closed at start.
    if (out == "-") {
        if (console.outClosed)
            return outputFailed(console);
        console.out << text << std::flush;
        return console.out ? EXIT_DONE : outputFailed(console);
    }
    // The target is reserved before anything is published, so a refused name writes nothing.
    std::unique_ptr<ReservedFile> reserved;
    if (const int status = reserveSequenceFile(out, invocation.force, console, reserved))
        return status;
    return publishSequenceFile(*reserved, out, text, invocation.force, console);
}
