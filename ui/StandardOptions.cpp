/*
 * Answers --help and --version by scanning the arguments after the program's name in order and
 * returning the text for whichever of the two comes first. The help text's closing sentence
 * depends on the platform, and the version line falls back to a fixed word when the build defines
 * no version.
 */
#include "StandardOptions.h"

#include <string_view>

#ifndef LUMASTRAND_VERSION
#define LUMASTRAND_VERSION "unknown"
#endif

namespace {

constexpr const char* HELP_TEXT =
    "Usage: lumastrand [FILE.lsSeq | --help | --version]\n"
    "The LumaStrand Sequencer, a desktop editor for the light sequences of the USB LumaStrand, "
    "a small USB light with eight RGB LEDs: it edits them in a window, keeps them in .lsSeq "
    "files, and uploads them into the light or downloads them from it. Given a file, it opens "
    "it as File, Open does; it takes no other options. "
#ifdef _WIN32
    // The Windows build ships no manual pages, but this readme beside the program.
    "README.txt beside lumastrand.exe tells the rest; lumastrandctl.exe drives the light from "
    "the command line.\n";
#else
    "The manual is lumastrand(1) (man lumastrand); lumastrandctl(1) drives the light from the "
    "command line.\n";
#endif

} // namespace

std::optional<std::string> standardOptionAnswer(int argc, const char* const* argv) {
    // The loop starts at 1 to skip the program's name. An argument that is neither option is
    // passed over rather than ending the scan, so "file.lsSeq --help" still answers with the help
    // text.
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help")
            return std::string(HELP_TEXT);
        if (argument == "--version")
            return std::string("lumastrand " LUMASTRAND_VERSION "\n");
    }
    return std::nullopt;
}
