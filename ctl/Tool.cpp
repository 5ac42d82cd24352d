#include "Tool.h"

#include "HidTransport.h"

#include <map>

// Windows builds ship a readme beside the program instead of manual pages.
#ifdef _WIN32
#define SEE_ALSO "README.txt beside lumastrandctl.exe"
#else
#define SEE_ALSO "lumastrandctl(1)"
#endif

#ifndef LUMASTRAND_VERSION
#define LUMASTRAND_VERSION "unknown"
#endif

const char* const USAGE_TEXT =
    "Usage: lumastrandctl [OPTION]... COMMAND [ARGUMENT]...\n"
    "Drives a LumaStrand light: the first one that opens, or the one given with --device.\n"
    "\n"
    "Commands:\n"
    "  list             every light found, its path and whether it opens\n"
    "  status           whether a light is there and opens, and its active slot count\n"
    "  upload FILE      write the sequence file FILE into the light and play it\n"
    "  download FILE    save the light's sequence as FILE (.lsSeq); - for standard output\n"
    "  play, stop       start or stop the light's sequence\n"
    "  show COLOUR...   show one colour on all 8 LEDs, or 8 colours (RGB, #RRGGBB or off)\n"
    "  slot N           print slot N (0..75) as a line of the sequence file\n"
    "\n"
    "Options:\n"
    "  --device PATH    the light at PATH, as list prints it\n"
    "  --json           list, status and slot print one JSON object\n"
    "  --force          download replaces an existing file\n"
    "  --quiet          no progress bar\n"
    "  --help           this text\n"
    "  --version        the version\n"
    "\n"
    "Exit status: 0 done, 1 the light stopped answering, 2 wrong usage or a bad file,\n"
    "3 no light found, 4 a light found that cannot be opened. See " SEE_ALSO ".\n";

namespace {

using Command = int (*)(const Invocation&, Console&);

const std::map<std::string, Command>& commands() {
    static const std::map<std::string, Command> table{
        {"list", listCommand},         {"status", statusCommand}, {"upload", uploadCommand},
        {"download", downloadCommand}, {"play", playCommand},     {"stop", stopCommand},
        {"show", showCommand},         {"slot", slotCommand},
    };
    return table;
}

// Hands the transport's error lines to the console for the length of one run.
class TransportErrors {
public:
    explicit TransportErrors(Console& console) {
        hidSetErrorSink([&console](const std::string& line) { console.err << line << '\n'; });
    }
    ~TransportErrors() {
        // The light is closed too, so that every run starts afresh.
        hidOpen(0, 0, 0, 0, 0);
        hidSetErrorSink(nullptr);
    }
};

} // namespace

int runTool(const std::vector<std::string>& arguments, Console& console) {
    const ParsedArguments parsed = parseArguments(arguments);
    if (!parsed.error.empty()) {
        report(console, EXIT_USAGE, parsed.error);
        console.err << USAGE_TEXT;
        return EXIT_USAGE;
    }
    const Invocation& invocation = parsed.invocation;
    if (invocation.help) {
        console.out << USAGE_TEXT;
        return EXIT_DONE;
    }
    if (invocation.version) {
        console.out << PROGRAM_NAME << ' ' << LUMASTRAND_VERSION << '\n';
        return EXIT_DONE;
    }
    TransportErrors transportErrors(console);
    return commands().at(invocation.command)(invocation, console);
}
