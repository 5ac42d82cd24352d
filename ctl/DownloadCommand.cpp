#include "CommandSupport.h"
#include "Interrupts.h"
#include "ProgressBar.h"
#include "SequenceText.h"

namespace {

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
        if (const int status = reserveSequenceFile(name, invocation.force, console, reserved))
            return status;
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
        if (const CommandResult played = light.play(); !played.answered())
            return transferFailed(console, "the play after the download",
                                  {TransferStep::play, 0, played, 0});

    const std::string text = formatSequence(table);
    const std::string stopped = invocation.play ? "" : leftStopped(light);
    if (toStandardOutput) {
        console.out << text << std::flush;
        return console.out ? EXIT_DONE : outputFailed(console, stopped);
    }
    return publishSequenceFile(*reserved, name, text, invocation.force, console, stopped);
}
