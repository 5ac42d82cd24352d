/*
 * Turns a sequence into a one-line show code and back again. codeCommand reads the sequence the
 * way every command does and prints its code. decodeCommand takes the code from its operand, or
 * from standard input when that operand is "-", and decodes it. It formats the result as a
 * sequence file, which goes to standard output or is written atomically to the named file.
 */
#include "AtomicFile.h"
#include "CommandSupport.h"
#include "InputText.h"
#include "SequenceText.h"
#include "ShowCode.h"

#include <sstream>

// code and decode: a sequence as a show code, one line to pass on in a message, and back.

int codeCommand(const Invocation& invocation, Console& console) {
    SequenceTable table;
    std::string label;
    // A nonzero status means the failure was already reported, so it is passed on unchanged.
    if (const int status = readCommandSequence(invocation, console, table, label))
        return status;
    console.out << encodeShowCode(table) << '\n' << std::flush;
    return console.out ? EXIT_DONE : outputFailed(console);
}

// The file is checked before the code is read, and written only from a code that holds whole.
int decodeCommand(const Invocation& invocation, Console& console) {
    const std::string& code = invocation.operands[0];
    const std::string& out = invocation.operands[1];
    if (out.empty())
        return refuseEmptyName(console, "decode");
    const bool toStandardOutput = out == "-";
    // A closed standard output fails at once, before the code is read or decoded.
    if (toStandardOutput ? console.outClosed : false)
        return outputFailed(console);
    if (!toStandardOutput)
        if (const int status = checkNewOutput(out, invocation.force, console))
            return status;

    std::string text = code;
    if (code == "-") {
        std::istringstream noInput;
        const InputText input = readInputText("-", console.in ? *console.in : noInput);
        if (!input.error.empty())
            return report(console, EXIT_FILE_ERROR,
                          "standard input: cannot be read: " + input.error);
        text = input.bytes;
    }
    const auto decoded = decodeShowCode(text);
    // decodeShowCode returns either a table or a ShowCodeError; the error's text goes into the
    // message.
    if (const auto* error = std::get_if<ShowCodeError>(&decoded))
        return report(console, EXIT_FILE_ERROR, "not a show this program can read: " + error->text);

    const std::string file = formatSequence(std::get<SequenceTable>(decoded));
    if (toStandardOutput) {
        console.out << file << std::flush;
        return console.out ? EXIT_DONE : outputFailed(console);
    }
    // writeFileAtomically fills `why` when it fails, and that reason is reported.
    if (std::error_code why; !writeFileAtomically(out, file, &why))
        return report(console, EXIT_FILE_ERROR, out + ": cannot be written: " + why.message());
    return EXIT_DONE;
}
