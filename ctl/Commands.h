#pragma once

#include "Arguments.h"
#include "ExitStatus.h"
#include "Lumastrand.h"
#include "Sequencetable.h"

#include <functional>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// The tool's commands, each a function of its invocation and its console, so that tests run them
// in-process against the virtual device.

// Standard output carries only what was asked for; every message goes to `err`.
struct Console {
    std::ostream& out;
    std::ostream& err;
    bool errIsTerminal = false;
    bool outClosed = false; // standard output was closed when the tool started
    // The system's reason why writing `out` failed; empty when it does not know.
    std::function<std::string()> outFailure = nullptr;
    std::istream* in = nullptr;  // standard input, for "-"
    std::string lastReport = {}; // the message of the last report(), for --device all's lines
    bool verbose = false;        // --verbose: the transport's own lines too, on `err`
};

// "standard output: cannot be written: <reason>" and `more`, with EXIT_FILE_ERROR.
int outputFailed(Console& console, const std::string& more = "");

constexpr const char* PROGRAM_NAME = "lumastrandctl";

// Writes "lumastrandctl: <message>" as a line of `err` and returns `status`.
int report(Console& console, int status, const std::string& message);

// Opens the light the invocation names (or the first that opens); on failure says why and
// returns EXIT_NO_LIGHT or EXIT_CANNOT_OPEN, else EXIT_DONE.
int openLight(LumaStrand& light, const Invocation& invocation, Console& console);

// Reads the sequence file `name` ("-": standard input) into `table`: only exactly as the writer
// writes it, or with --lenient as the editor reads it, telling each field filled in or read as 0.
// Says why and gives EXIT_FILE_ERROR when it cannot; else EXIT_DONE.
int readSequenceArgument(const std::string& name, const Invocation& invocation, Console& console,
                         SequenceTable& table);

// The sequence a command works on: the gallery's show that --show names, or else the file of the
// first operand, read as readSequenceArgument reads it. `label` gets how messages name it. An
// unknown show is a usage error.
int readCommandSequence(const Invocation& invocation, Console& console, SequenceTable& table,
                        std::string& label);
// The operands after the sequence's FILE, which --show stands for.
std::vector<std::string> operandsAfterSequence(const Invocation& invocation);

// How messages name a file operand: "-" is standard input or output.
std::string fileLabel(const std::string& name, bool output);
// Takes the opened light for the whole command, waiting for another program as --wait says
// (after a second of it, on a terminal, saying so). EXIT_DONE with `hold` held, else EXIT_BUSY
// with its message.
int takeLight(LumaStrand& light, std::optional<LightHold>& hold, const Invocation& invocation,
              Console& console);

// openLight, then takeLight: the light the invocation names, held for the whole command.
int openAndHoldLight(LumaStrand& light, std::optional<LightHold>& hold,
                     const Invocation& invocation, Console& console);

// With --device all: runs `single` for every light listed, one after another as if --device
// named it, and prints a line "PATH: done" or "PATH: <what went wrong>" for each. The status is
// EXIT_DONE when every light succeeded, else that of the first light that failed.
bool namesEveryLight(const Invocation& invocation);
int forEveryLight(const Invocation& invocation, Console& console,
                  const std::function<int(const Invocation&, Console&)>& single);

int listCommand(const Invocation& invocation, Console& console);
int statusCommand(const Invocation& invocation, Console& console);
int playCommand(const Invocation& invocation, Console& console);
int stopCommand(const Invocation& invocation, Console& console);
int showCommand(const Invocation& invocation, Console& console);
int slotCommand(const Invocation& invocation, Console& console);
int uploadCommand(const Invocation& invocation, Console& console);
int downloadCommand(const Invocation& invocation, Console& console);
int backupsCommand(const Invocation& invocation, Console& console);
int renderCommand(const Invocation& invocation, Console& console);
int checkCommand(const Invocation& invocation, Console& console);
int generatorsCommand(const Invocation& invocation, Console& console);
int generateCommand(const Invocation& invocation, Console& console);
int showsCommand(const Invocation& invocation, Console& console);
int codeCommand(const Invocation& invocation, Console& console);
int decodeCommand(const Invocation& invocation, Console& console);
