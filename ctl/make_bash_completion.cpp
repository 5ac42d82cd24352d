// Writes the bash completion script to the file named on the command line.
#include "BashCompletion.h"

#include <fstream>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_bash_completion OUTPUT\n";
        return 2;
    }
    std::ofstream out(argv[1], std::ios::binary);
    out << bashCompletionScript();
    out.close();
    return out ? 0 : 1;
}
