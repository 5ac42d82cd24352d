#include "Tool.h"

#include "CommandTable.h"
#include "HidTransport.h"
#include "Usage.h"

#ifndef LUMASTRAND_VERSION
#define LUMASTRAND_VERSION "unknown"
#endif

namespace {

// Hands the transport's lines to the console for the length of one run, or drops them: the
// tool's own message says what went wrong.
class TransportErrors {
public:
    TransportErrors(Console& console, bool shown) {
        if (shown)
            hidSetErrorSink([&console](const std::string& line) { console.err << line << '\n'; });
        else
            hidSetErrorSink([](const std::string&) {});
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
        console.err << "Try '" << PROGRAM_NAME << " --help'.\n";
        return EXIT_USAGE;
    }
    const Invocation& invocation = parsed.invocation;
    if (invocation.help) {
        console.out << usageText();
        return EXIT_DONE;
    }
    if (invocation.version) {
        console.out << PROGRAM_NAME << ' ' << LUMASTRAND_VERSION << '\n';
        return EXIT_DONE;
    }
    TransportErrors transportErrors(console, invocation.verbose);
    return findCommand(invocation.command)->run(invocation, console);
}
