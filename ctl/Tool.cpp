#include "Tool.h"

#include "CommandTable.h"
#include "Usage.h"

#ifndef LUMASTRAND_VERSION
#define LUMASTRAND_VERSION "unknown"
#endif

namespace {

// Every usage error, the parser's or a command's, ends with where to read the usage.
int usageError(Console& console) {
    console.err << "Try '" << PROGRAM_NAME << " --help'.\n";
    return EXIT_USAGE;
}

} // namespace

int runTool(const std::vector<std::string>& arguments, Console& console) {
    const ParsedArguments parsed = parseArguments(arguments);
    if (!parsed.error.empty()) {
        report(console, EXIT_USAGE, parsed.error);
        return usageError(console);
    }
    const Invocation& invocation = parsed.invocation;
    if (invocation.help || invocation.version) {
        if (invocation.help)
            console.out << usageText();
        else
            console.out << PROGRAM_NAME << ' ' << LUMASTRAND_VERSION << '\n';
        return console.out.flush() ? EXIT_DONE : outputFailed(console);
    }
    console.verbose = invocation.verbose;
    const int status = findCommand(invocation.command)->run(invocation, console);
    if (status == EXIT_USAGE)
        return usageError(console);
    // What the command printed must have arrived whole; a failed write makes a done command fail.
    console.out.flush();
    if (!console.out && status == EXIT_DONE)
        return outputFailed(console);
    return status;
}
