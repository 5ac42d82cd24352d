#pragma once

#include "Arguments.h"
#include "ExitStatus.h"
#include "Lumastrand.h"
#include "Sequencetable.h"

#include <ostream>

// The tool's commands, each a function of its invocation and its console, so that tests run them
// in-process against the virtual device.

// Standard output carries only what was asked for; every message goes to `err`.
struct Console {
    std::ostream& out;
    std::ostream& err;
    bool errIsTerminal = false;
};

constexpr const char* PROGRAM_NAME = "lumastrandctl";

// Writes "lumastrandctl: <message>" as a line of `err` and returns `status`.
int report(Console& console, int status, const std::string& message);

// Opens the light the invocation names (or the first that opens); on failure says why and
// returns EXIT_NO_LIGHT or EXIT_CANNOT_OPEN, else EXIT_DONE.
int openLight(LumaStrand& light, const Invocation& invocation, Console& console);

// Reads the sequence file as upload does; on failure says why and returns the exit status,
// else EXIT_DONE.
int readSequenceFile(const std::string& path, SequenceTable& table, Console& console);

int listCommand(const Invocation& invocation, Console& console);
int statusCommand(const Invocation& invocation, Console& console);
int playCommand(const Invocation& invocation, Console& console);
int stopCommand(const Invocation& invocation, Console& console);
int showCommand(const Invocation& invocation, Console& console);
int slotCommand(const Invocation& invocation, Console& console);
int uploadCommand(const Invocation& invocation, Console& console);
int downloadCommand(const Invocation& invocation, Console& console);
int renderCommand(const Invocation& invocation, Console& console);
int checkCommand(const Invocation& invocation, Console& console);
