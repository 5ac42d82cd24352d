#include "AtomicFile.h"
#include "CommandSupport.h"
#include "Interrupts.h"
#include "ProgressBar.h"
#include "ReservedFile.h"
#include "SequenceText.h"
#include "Utf8Path.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {

bool endsWithSeparator(const std::string& path) {
    return !path.empty() &&
           (path.back() == '/' || path.back() == char(fs::path::preferred_separator));
}

// What stands at `name` now, without following a last symbolic link.
fs::file_type typeAt(const std::string& name) {
    std::error_code error;
    return fs::symlink_status(pathFromUtf8(name).value_or(fs::path()), error).type();
}

bool isFolder(const std::string& name) {
    std::error_code error;
    return fs::is_directory(pathFromUtf8(name).value_or(fs::path()), error);
}

std::string alreadyExists(const std::string& name) {
    return name + ": already exists (--force replaces it)";
}

// The download stops the light, and it stays stopped unless --play started it again.
std::string leftStopped(const LumaStrand& light) {
    return "; the light is left stopped ('" + std::string(PROGRAM_NAME) + " play --device " +
           light.path() + "' starts it)";
}

} // namespace

// Everything that can be known about the target is checked before the light is touched: the
// folder, the space and an existing file. The file is written only once the whole sequence is
// in; a download that fails or is interrupted writes nothing.
int downloadCommand(const Invocation& invocation, Console& console) {
    const std::string& name = invocation.operands[0];
    if (name.empty())
        return refuseEmptyName(console, "download");
    const bool toStandardOutput = name == "-";
    std::unique_ptr<ReservedFile> reserved;
    if (toStandardOutput) {
        if (console.outClosed)
            return outputFailed(console);
    } else {
        if (endsWithSeparator(name) || isFolder(name))
            return report(console, EXIT_FILE_ERROR, name + ": is a folder");
        if (typeAt(name) != fs::file_type::not_found && !invocation.force)
            return report(console, EXIT_FILE_ERROR, alreadyExists(name));
        if (const std::error_code refused = whyNotReplaceable(name))
            return report(console, EXIT_FILE_ERROR,
                          name + ": cannot be written: " + refused.message());
        std::error_code error;
        reserved = reserveFile(name, largestSequenceFileSize(), error);
        if (!reserved)
            return report(console, EXIT_FILE_ERROR,
                          name + ": cannot be written: " + error.message());
    }

    LumaStrand light;
    std::optional<LightHold> hold;
    if (const int status = openAndHoldLight(light, hold, invocation, console))
        return status;
    HeldInterrupts interrupts;
    SequenceTable table;
    TransferResult result;
    {
        ProgressBar bar(console.err, "download", console.errIsTerminal && !invocation.quiet);
        result = downloadSequence(
            light, table, [&](unsigned done, unsigned total) { bar.update(done, total); },
            [&] { return interrupts.arrived() > 0; });
    }
    if (interrupts.arrived() > 0) {
        reserved.reset();
        report(console, EXIT_DONE,
               interrupts.firstName() + ": download stopped; " + fileLabel(name, true) +
                   (toStandardOutput ? " got nothing" : " was not written") + leftStopped(light));
        interrupts.endBySignal();
    }
    if (!result.ok())
        return transferFailed(console, "download", result);
    // Before the file is written: a show that goes on matters more than a file that failed.
    if (invocation.play)
        if (const int reply = light.play(); reply <= 0)
            return transferFailed(console, "the play after the download",
                                  {TransferStep::play, 0, reply, 0});

    const std::string text = formatSequence(table);
    const std::string stopped = invocation.play ? "" : leftStopped(light);
    if (toStandardOutput) {
        console.out << text << std::flush;
        return console.out ? EXIT_DONE : outputFailed(console, stopped);
    }
    const std::error_code error = reserved->publish(text, invocation.force);
    if (error == std::errc::file_exists)
        return report(console, EXIT_FILE_ERROR, alreadyExists(name) + stopped);
    if (error)
        return report(console, EXIT_FILE_ERROR,
                      name + ": cannot be written: " + error.message() + stopped);
    return EXIT_DONE;
}
