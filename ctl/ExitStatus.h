#pragma once

#include <span>
#include <string_view>

// The tool's exit statuses; --help and the manual list them. A signal ends the tool by that
// signal instead.
enum ExitStatus : int {
    EXIT_DONE = 0,
    EXIT_LIGHT_FAILED = 1, // no reply, gone, an answer out of range, a read-back that differs
    EXIT_USAGE = 2,        // wrong usage only
    EXIT_NO_LIGHT = 3,     // no light found
    EXIT_CANNOT_OPEN = 4,  // a light found that cannot be opened
    EXIT_FILE_ERROR = 5,   // a file or standard output that cannot be read or written
    EXIT_BUSY = 6,         // the light is busy with another program
    EXIT_FLASHES = 7,      // a show that flashes too fast
};

struct ExitStatusMeaning {
    ExitStatus status;
    std::string_view meaning;
};

std::span<const ExitStatusMeaning> exitStatusTable();
