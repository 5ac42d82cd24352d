/*
 * Reads the sequence that a command works on and fills a SequenceTable with it. The sequence comes
 * either from a named file (standard input when the name is "-") or from a show in the gallery
 * found by its --show name. readCommandSequence chooses the source and sets the label that later
 * messages use, and readSequenceArgument does the reading. That reading is strict unless --lenient
 * is given, and every failure is reported with EXIT_FILE_ERROR. operandsAfterSequence gives the
 * operands that follow the sequence.
 */
#include "Commands.h"
#include "Gallery.h"
#include "InputText.h"
#include "SequenceText.h"
#include "StrictSequence.h"
#include "Suggestion.h"

#include <sstream>

// Only "-" stands for a standard stream; `output` picks which one is named, so any other name is
// returned as it is.
std::string fileLabel(const std::string& name, bool output) {
    if (name == "-")
        return output ? "standard output" : "standard input";
    return name;
}

int readSequenceArgument(const std::string& name, const Invocation& invocation, Console& console,
                         SequenceTable& table) {
    const std::string label = fileLabel(name, false);
    // When the console has no input stream, readInputText gets this empty one, so "-" never
    // dereferences a null pointer.
    std::istringstream noInput;
    const InputText input = readInputText(name, console.in ? *console.in : noInput);
    if (!input.error.empty())
        return report(console, EXIT_FILE_ERROR, label + ": cannot be read: " + input.error);
    // A strict read fills the table or returns one problem; the problem fails the command and
    // points to --lenient.
    if (!invocation.lenient) {
        if (const auto problem = readSequenceStrictly(input.bytes, table))
            return report(console, EXIT_FILE_ERROR,
                          label + ": " + problem->text() +
                              " (--lenient reads it as the editor does)");
        return EXIT_DONE;
    }
    // A lenient read turns every result other than ok into the one message about the active slot
    // count.
    std::istringstream in(input.bytes);
    if (readSequence(in, table) != LoadResult::ok)
        return report(console, EXIT_FILE_ERROR,
                      label + ": the active slot count is not between 1 and " +
                          std::to_string(SLOT_COUNT));
    // Notes go out with EXIT_DONE and leave the returned status unchanged, so a leniently read
    // file still succeeds.
    for (const SequenceProblem& note : lenientReadNotes(input.bytes))
        report(console, EXIT_DONE, label + ": " + note.text());
    return EXIT_DONE;
}

int readCommandSequence(const Invocation& invocation, Console& console, SequenceTable& table,
                        std::string& label) {
    // Without --show, the first operand is the sequence file.
    if (!invocation.show) {
        label = fileLabel(invocation.operands[0], false);
        return readSequenceArgument(invocation.operands[0], invocation, console, table);
    }
    const Gallery gallery = readGallery();
    if (!gallery.error.empty())
        return report(console, EXIT_FILE_ERROR, gallery.error);
    const GalleryShow* show = findShow(gallery, *invocation.show);
    if (!show) {
        std::vector<std::string_view> names;
        for (const GalleryShow& each : gallery.shows)
            names.push_back(each.name);
        // closestName gives nothing when no name is close enough or two are equally close; the
        // hint then points to the list of shows.
        const std::optional<std::string> closest = closestName(*invocation.show, names);
        return report(console, EXIT_USAGE,
                      "--show: no show named '" + *invocation.show + "' in the gallery" +
                          (closest ? "; did you mean '" + *closest + "'?"
                                   : " (lumastrandctl shows lists them)"));
    }
    label = "the show " + show->name;
    // The gallery path is turned into UTF-8 bytes because readSequenceArgument takes names as
    // plain strings.
    const std::u8string path = show->path.u8string();
    return readSequenceArgument(std::string(path.begin(), path.end()), invocation, console, table);
}

std::vector<std::string> operandsAfterSequence(const Invocation& invocation) {
    const auto& operands = invocation.operands;
    // The first operand is skipped only when it named the sequence. For example, {"a.seq",
    // "out.gif"} gives {"out.gif"} without --show and both operands with it, and empty operands
    // give an empty result.
    return {operands.begin() + (invocation.show || operands.empty() ? 0 : 1), operands.end()};
}
