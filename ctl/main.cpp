/*
 * Sets up the standard streams and the console the tool writes to, then runs the tool on the
 * command line's arguments and returns its exit status.
 */
#include "ConsoleStreams.h"
#include "StandardDescriptors.h"
#include "Terminal.h"
#include "Tool.h"

#include <iostream>

int main(int argc, char** argv) {
    // Before anything else opens a file or the light.
    const ClosedDescriptors closed = reopenClosedStandardDescriptors();
    std::ios::sync_with_stdio(false);
    setBinaryStandardStreams();
    StandardOutputBuffer outBuffer(closed.output);
    StandardStreams streams(&outBuffer);
    // The terminal flag is true only when standard error was open from the start and is a
    // terminal; output failures are read back from the buffer.
    Console console{streams.out(),
                    streams.err(),
                    !closed.error && standardErrorIsTerminal(),
                    closed.output,
                    [&outBuffer] { return outBuffer.failure(); },
                    &std::cin};
    return runTool(commandLineArguments(argc, argv), console);
}
