/*
 * Runs the commands that talk to a light directly (list, status, play, stop, show and slot),
 * together with helpers shared with other command files. report writes a message to standard error
 * and keeps it in lastReport. openLight connects and turns each connect failure into an exit
 * status. takeLight takes a LightHold so that no other program uses the light at the same time.
 * forEveryLight repeats a command over each listed light for --device all. A command opens and
 * holds the light, sends its command, and passes a reply that is missing or short to
 * commandFailed; the `if (status)` tests treat EXIT_DONE as zero.
 */
#include "Colours.h"
#include "CommandSupport.h"
#include "Commands.h"
#include "ConnectFailureMessage.h"
#include "HexDigit.h"
#include "Json.h"
#include "SequenceText.h"
#include "SlotRecord.h"
#include "StrictSequence.h"
#include "Transfer.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <system_error>

namespace {

// Zero means that no system error was recorded.
std::string errorText(int systemError) {
    return systemError == 0 ? "unknown error" : std::generic_category().message(systemError);
}

// The light failed the command of `step` (of `slot`).
int commandFailed(Console& console, TransferStep step, const CommandResult& command,
                  unsigned slot = 0) {
    return lightFailed(console, describeFailure({step, slot, command, 0}), command);
}

// A command of one report: that some reply came is all that is checked.
int simpleCommand(const Invocation& invocation, Console& console, TransferStep step,
                  const std::function<CommandResult(LumaStrand&)>& send) {
    // The hold is declared after the light, so it is destroyed first: the hold is given up before
    // the light is closed.
    LumaStrand light;
    std::optional<LightHold> hold;
    if (const int status = openAndHoldLight(light, hold, invocation, console))
        return status;
    // answered() only asks that some reply came; the reads in status and slot ask for complete()
    // instead.
    if (const CommandResult sent = send(light); !sent.answered())
        return commandFailed(console, step, sent);
    return EXIT_DONE;
}

// Slot numbers are plain decimal, as the file's slot lines show them.
bool parseSlotNumber(const std::string& text, unsigned& slot) {
    // At most two digits, so the value cannot overflow; "07" is read as 7, and values from
    // SLOT_COUNT up are refused.
    if (text.empty() || text.size() > 2)
        return false;
    slot = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        slot = slot * 10 + unsigned(c - '0');
    }
    return slot < SLOT_COUNT;
}

void printLightsText(const std::vector<ListedLight>& lights, std::ostream& out) {
    // One line per light, with the path and the outcome separated by a tab.
    for (const ListedLight& light : lights)
        out << light.path << '\t'
            << (light.opens ? "opens" : "cannot be opened: " + errorText(light.error)) << '\n';
}

void printLightsJson(const std::vector<ListedLight>& lights, std::ostream& out) {
    // The "error" key is written only for lights that do not open.
    out << "{\"schema\":1,\"lights\":[";
    for (size_t i = 0; i < lights.size(); ++i) {
        const ListedLight& light = lights[i];
        out << (i ? "," : "") << "{\"path\":" << jsonString(light.path)
            << ",\"opens\":" << (light.opens ? "true" : "false");
        if (!light.opens)
            out << ",\"error\":" << jsonString(errorText(light.error));
        out << '}';
    }
    out << "]}\n";
}

} // namespace

int report(Console& console, int status, const std::string& message) {
    console.err << PROGRAM_NAME << ": " << message << '\n' << std::flush;
    // Kept so that forEveryLight can print the first line of what went wrong for each light.
    console.lastReport = message;
    return status;
}

int outputFailed(Console& console, const std::string& more) {
    // outFailure may be unset, and then the only reason given is a closed standard output; `more`
    // is always added after the reason.
    std::string reason = console.outFailure ? console.outFailure() : "";
    if (reason.empty() && console.outClosed)
        reason = "standard output was closed";
    return report(console, EXIT_FILE_ERROR,
                  "standard output: cannot be written" + (reason.empty() ? "" : ": " + reason) +
                      more);
}

int takeLight(LumaStrand& light, std::optional<LightHold>& hold, const Invocation& invocation,
              Console& console) {
    using std::chrono::milliseconds;
    const milliseconds wait(invocation.waitMilliseconds);
    // Example: with --wait 30 the first hold waits up to 1 s without a message. If that fails, a
    // note goes to the terminal and the second hold waits the remaining 29 s. With --wait 0.5,
    // silent equals wait, so there is no second try and no note.
    const milliseconds silent = std::min<milliseconds>(wait, std::chrono::seconds(1));
    hold.emplace(light, silent);
    if (!hold->held() && wait > silent) {
        hold.reset();
        if (console.errIsTerminal)
            console.err << PROGRAM_NAME << ": another program is using the light; waiting for it"
                        << " (at most " << wait.count() / 1000.0 << " s)\n"
                        << std::flush;
        hold.emplace(light, wait - silent);
    }
    if (hold->held())
        return EXIT_DONE;
    // Reset so that on failure the caller is never left with a hold that is not held.
    hold.reset();
    return report(console, EXIT_BUSY, "the light is busy: another program is using it");
}

int openAndHoldLight(LumaStrand& light, std::optional<LightHold>& hold,
                     const Invocation& invocation, Console& console) {
    if (const int status = openLight(light, invocation, console))
        return status;
    return takeLight(light, hold, invocation, console);
}

bool namesEveryLight(const Invocation& invocation) {
    return invocation.devicePath == ALL_LIGHTS;
}

// Each light gets a copy of the invocation with its own path, and one line on standard output.
// Every light is tried even after a failure, and the result is the status of the first light that
// failed.
int forEveryLight(const Invocation& invocation, Console& console,
                  const std::function<int(const Invocation&, Console&)>& single) {
    const std::vector<ListedLight> lights = listLights();
    if (lights.empty())
        return report(console, EXIT_NO_LIGHT, "no light found");
    int firstFailure = EXIT_DONE;
    for (const ListedLight& listed : lights) {
        Invocation one = invocation;
        one.devicePath = listed.path;
        // Cleared so that a message from the previous light cannot be printed for this one. A
        // failure that reported nothing prints an empty outcome.
        console.lastReport.clear();
        const int status = single(one, console);
        // The first line of what went wrong; the advice below it was given on standard error.
        const std::string outcome =
            status == EXIT_DONE ? "done"
                                : console.lastReport.substr(0, console.lastReport.find('\n'));
        console.out << listed.path << ": " << outcome << '\n' << std::flush;
        if (firstFailure == EXIT_DONE)
            firstFailure = status;
    }
    return firstFailure;
}

int openLight(LumaStrand& light, const Invocation& invocation, Console& console) {
    // Only play, stop and show catch ALL_LIGHTS before they get here, so any other command that is
    // given it ends up here.
    if (namesEveryLight(invocation))
        return report(console, EXIT_USAGE,
                      invocation.command +
                          ": --device all goes with upload, play, stop and show only");
    const bool opened =
        invocation.devicePath ? light.connect(*invocation.devicePath) : light.connect();
    if (opened)
        return EXIT_DONE;
    if (light.connectFailure() == ConnectFailure::noDevice)
        return report(console, EXIT_NO_LIGHT,
                      invocation.devicePath
                          ? "no light at " + *invocation.devicePath +
                                ": see 'lumastrandctl list' for the lights found"
                          : std::string("no light found: plug it in, or see 'lumastrandctl list'"));
    if (light.connectFailure() == ConnectFailure::cannotLock)
        return report(console, EXIT_CANNOT_OPEN, lockFailureMessage(light.lockProblem()));
    return report(console, EXIT_CANNOT_OPEN, connectFailureMessage(light.connectError()));
}

int listCommand(const Invocation& invocation, Console& console) {
    const std::vector<ListedLight> lights = listLights();
    if (invocation.json)
        printLightsJson(lights, console.out);
    else
        printLightsText(lights, console.out);
    // The list is printed before this check, so --json still writes an object (with an empty
    // array) when no light is found.
    if (lights.empty())
        return report(console, EXIT_NO_LIGHT, "no light found: plug it in");
    // Why a light does not open, and what helps, is told once below the list.
    const bool anyUnopenable = std::any_of(lights.begin(), lights.end(),
                                           [](const ListedLight& light) { return !light.opens; });
    // The status of this report is ignored, so the advice alone never makes the command fail.
    if (anyUnopenable)
        report(console, EXIT_DONE, connectFailureMessage(0));
    return EXIT_DONE;
}

int statusCommand(const Invocation& invocation, Console& console) {
    LumaStrand light;
    const int openStatus = openLight(light, invocation, console);
    if (openStatus != EXIT_DONE) {
        // "found" is true only for EXIT_CANNOT_OPEN, which means a light was there but would not
        // open.
        if (invocation.json)
            console.out << "{\"schema\":1,\"found\":"
                        << (openStatus == EXIT_CANNOT_OPEN ? "true" : "false")
                        << ",\"opens\":false}\n";
        return openStatus;
    }
    std::optional<LightHold> hold;
    if (const int status = takeLight(light, hold, invocation, console))
        return status;
    int count = 0;
    if (const CommandResult read = light.readSlotCount(count); !read.complete())
        return commandFailed(console, TransferStep::readCount, read);
    // The count is read as a signed byte; the message names the byte the light sent.
    if (count < 1 || count > int(SLOT_COUNT))
        return report(console, EXIT_LIGHT_FAILED,
                      "the light answered an active slot count of " +
                          std::to_string(unsigned(uint8_t(count))) + ", outside 1.." +
                          std::to_string(SLOT_COUNT));
    if (invocation.json)
        console.out << "{\"schema\":1,\"found\":true,\"opens\":true,\"path\":"
                    << jsonString(light.path()) << ",\"activeSlots\":" << count << "}\n";
    else
        console.out << light.path() << ": active slot count " << count << '\n';
    return EXIT_DONE;
}

int playCommand(const Invocation& invocation, Console& console) {
    if (namesEveryLight(invocation))
        return forEveryLight(invocation, console, playCommand);
    return simpleCommand(invocation, console, TransferStep::play,
                         [](LumaStrand& light) { return light.play(); });
}

int stopCommand(const Invocation& invocation, Console& console) {
    if (namesEveryLight(invocation))
        return forEveryLight(invocation, console, stopCommand);
    return simpleCommand(invocation, console, TransferStep::stop,
                         [](LumaStrand& light) { return light.stop(); });
}

int showCommand(const Invocation& invocation, Console& console) {
    if (namesEveryLight(invocation))
        return forEveryLight(invocation, console, showCommand);
    // The colours are checked before the light is opened, so a bad operand sends nothing.
    const ShowColours parsed = parseShowColours(invocation.operands);
    if (!parsed.error.empty())
        return report(console, EXIT_USAGE, parsed.error);
    return simpleCommand(invocation, console, TransferStep::showColors,
                         [&](LumaStrand& light) { return light.showColors(parsed.colors); });
}

// "slot N LINE" writes one slot from a line of the sequence file, as the file has it for slot N.
int writeSlotCommand(const Invocation& invocation, Console& console, unsigned slot) {
    SequenceTable table;
    // operands[1] is the slot line, and it is checked before the light is opened.
    if (const auto problem = readAnySlotLineStrictly(invocation.operands[1], slot, table))
        return report(console, EXIT_USAGE, "slot: " + problem->what);
    LumaStrand light;
    std::optional<LightHold> hold;
    if (const int status = openAndHoldLight(light, hold, invocation, console))
        return status;
    // parseSlotNumber bounds the slot below SLOT_COUNT and to at most two digits, so the narrowing
    // to uint8_t keeps its value.
    if (const CommandResult written = light.writeSlot(uint8_t(slot), slotRecordOf(table, slot));
        !written.answered())
        return commandFailed(console, TransferStep::writeSlot, written, slot);
    return EXIT_DONE;
}

int slotCommand(const Invocation& invocation, Console& console) {
    unsigned slot = 0;
    // Expects at least one operand. Exactly two means the second is a line to write; otherwise the
    // slot is read and printed.
    if (!parseSlotNumber(invocation.operands[0], slot))
        return report(console, EXIT_USAGE,
                      "slot: '" + invocation.operands[0] + "' is not a slot number (0..75)");
    if (invocation.operands.size() == 2)
        return writeSlotCommand(invocation, console, slot);
    LumaStrand light;
    std::optional<LightHold> hold;
    if (const int status = openAndHoldLight(light, hold, invocation, console))
        return status;
    // Value-initialised, so any byte the read does not fill stays zero.
    SlotData record{};
    if (const CommandResult read = light.readSlot(uint8_t(slot), record); !read.complete())
        return commandFailed(console, TransferStep::readSlot, read, slot);
    if (invocation.json) {
        console.out << "{\"schema\":1,\"slot\":" << slot << ",\"hold\":" << int(record[HOLD_INDEX])
                    << ",\"fade\":" << int(record[FADE_INDEX]) << ",\"leds\":[";
        // One hex digit per channel, in the order red, green, blue, as three characters for each
        // LED.
        for (unsigned led = 0; led < LED_COUNT; ++led)
            console.out << (led ? "," : "") << '"' << hexDigitChar(record[redIndex(led)])
                        << hexDigitChar(record[greenIndex(led)])
                        << hexDigitChar(record[blueIndex(led)]) << '"';
        console.out << "]}\n";
    } else {
        // The record goes into a scratch table at its own slot, so the output is the same slot
        // line the sequence file has, and "slot N LINE" reads it back.
        SequenceTable table;
        storeSlotRecord(table, slot, record);
        console.out << formatSlotLine(table, slot) << '\n';
    }
    return EXIT_DONE;
}
