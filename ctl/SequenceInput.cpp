#include "Commands.h"
#include "InputText.h"
#include "SequenceText.h"
#include "StrictSequence.h"

#include <sstream>

std::string fileLabel(const std::string& name, bool output) {
    if (name == "-")
        return output ? "standard output" : "standard input";
    return name;
}

int readSequenceArgument(const std::string& name, const Invocation& invocation, Console& console,
                         SequenceTable& table) {
    const std::string label = fileLabel(name, false);
    std::istringstream noInput;
    const InputText input = readInputText(name, console.in ? *console.in : noInput);
    if (!input.error.empty())
        return report(console, EXIT_FILE_ERROR, label + ": cannot be read: " + input.error);
    if (!invocation.lenient) {
        if (const auto problem = readSequenceStrictly(input.bytes, table))
            return report(console, EXIT_FILE_ERROR,
                          label + ": " + problem->text() +
                              " (--lenient reads it as the editor does)");
        return EXIT_DONE;
    }
    std::istringstream in(input.bytes);
    if (readSequence(in, table) != LoadResult::ok)
        return report(console, EXIT_FILE_ERROR,
                      label + ": the active slot count is not between 1 and " +
                          std::to_string(SLOT_COUNT));
    for (const SequenceProblem& note : lenientReadNotes(input.bytes))
        report(console, EXIT_DONE, label + ": " + note.text());
    return EXIT_DONE;
}
