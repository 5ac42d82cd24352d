#include "Terminal.h"
#include "Tool.h"

#include <iostream>

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    setBinaryStandardOutput();
    Console console{std::cout, std::cerr, standardErrorIsTerminal()};
    const int status = runTool(commandLineArguments(argc, argv), console);
    std::cout.flush();
    return status;
}
