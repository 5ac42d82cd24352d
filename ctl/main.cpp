#include "ConsoleStreams.h"
#include "Terminal.h"
#include "Tool.h"

#include <iostream>

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    setBinaryStandardOutput();
    StandardStreams streams;
    Console console{streams.out(), streams.err(), standardErrorIsTerminal()};
    return runTool(commandLineArguments(argc, argv), console);
}
