#include "Backups.h"
#include "CommandSupport.h"
#include "InputText.h"
#include "Interrupts.h"
#include "ProgressBar.h"
#include "ReservedFile.h"
#include "SequenceText.h"
#include "SlotRecord.h"
#include "Utf8Path.h"

#include <filesystem>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string utf8Of(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::string newestBackupBytes(const fs::path& folder) {
    const std::vector<fs::path> backups = listBackups(folder);
    if (backups.empty())
        return {};
    std::istringstream noInput;
    const InputText newest = readInputText(utf8Of(backups.front()), noInput);
    return newest.error.empty() ? newest.bytes : std::string();
}

// Keeps what the light holds before anything is written into it. The backup's file is made
// first, so that a backup that cannot be written fails before the light is read.
int backUpLight(LumaStrand& light, Console& console, HeldInterrupts& interrupts) {
    const fs::path folder = backupFolder();
    if (folder.empty())
        return report(console, EXIT_FILE_ERROR,
                      "no folder for backups (HOME is not set); --no-backup uploads without one");
    std::error_code error;
    fs::create_directories(folder, error);
    // Two uploads within one millisecond get names a millisecond apart, still in time order.
    auto time = std::chrono::system_clock::now();
    fs::path file;
    while (fs::exists(file = folder / backupName(time, light.path()), error))
        time += std::chrono::milliseconds(1);
    const std::string path = utf8Of(file);
    std::unique_ptr<ReservedFile> reserved;
    if (!error)
        reserved = reserveFile(path, largestSequenceFileSize(), error);
    if (!reserved)
        return report(console, EXIT_FILE_ERROR,
                      "the backup " + path + " cannot be written: " + error.message() +
                          "; --no-backup uploads without one");

    SequenceTable held;
    const TransferResult result =
        downloadSequence(light, held, nullptr, [&] { return interrupts.arrived() > 0; });
    if (result.failedStep == TransferStep::interrupted)
        return EXIT_DONE; // the caller ends by the signal before writing anything
    if (!result.ok())
        return transferFailed(console, "the backup before the upload", result);
    const std::string text = formatSequence(held);
    // A light uploaded again and again with the same file keeps its older backups.
    if (text == newestBackupBytes(folder))
        return EXIT_DONE;
    if (const std::error_code published = reserved->publish(text, false))
        return report(console, EXIT_FILE_ERROR,
                      "the backup " + path + " cannot be written: " + published.message());
    pruneBackups(folder);
    return EXIT_DONE;
}

// The first slot whose record differs, or the count; nothing when the light holds the table.
std::optional<std::string> firstDifference(const SequenceTable& wanted, const SequenceTable& held) {
    for (unsigned slot = 0; slot < SLOT_COUNT; ++slot)
        if (slotRecordOf(wanted, slot) != slotRecordOf(held, slot))
            return "slot " + std::to_string(slot) + " reads back as '" +
                   formatSlotLine(held, slot) + "', not '" + formatSlotLine(wanted, slot) + "'";
    if (wanted.getActiveSlots() != held.getActiveSlots())
        return "the active slot count reads back as " + std::to_string(held.getActiveSlots()) +
               ", not " + std::to_string(wanted.getActiveSlots());
    return std::nullopt;
}

// What the light holds after a second interrupt stopped the writes after `written` slots.
std::string partialUpload(unsigned written, const std::string& label) {
    return "the light holds slots 0.." + std::to_string(written - 1) + " of " + label +
           ", the rest and the count as before; run upload again";
}

// Ctrl-C, SIGTERM and SIGHUP wait until the upload is complete; a second one stops it after the
// slot in flight. The light is held for the whole command, backup and read-back included.
int uploadTable(const SequenceTable& table, const std::string& label, const Invocation& invocation,
                Console& console) {
    LumaStrand light;
    std::optional<LightHold> hold;
    if (const int status = openAndHoldLight(light, hold, invocation, console))
        return status;

    HeldInterrupts interrupts;
    if (!invocation.noBackup) {
        if (const int status = backUpLight(light, console, interrupts))
            return status;
        if (interrupts.arrived() > 0) {
            report(console, EXIT_DONE,
                   interrupts.firstName() + ": stopped before the upload; the light is unchanged "
                                            "but stopped");
            interrupts.endBySignal();
        }
    }

    bool told = false;
    const auto secondInterrupt = [&] {
        const unsigned count = interrupts.arrived();
        if (count == 1 && !told) {
            told = true;
            report(console, EXIT_DONE,
                   interrupts.firstName() +
                       ": completing the upload first; interrupt again to stop after this slot");
        }
        return count >= 2;
    };
    TransferResult result;
    {
        ProgressBar bar(console.err, "upload", console.errIsTerminal && !invocation.quiet);
        result = writeSequence(
            light, table, [&](unsigned done, unsigned total) { bar.update(done, total); },
            secondInterrupt);
    }
    if (result.failedStep == TransferStep::interrupted) {
        report(console, EXIT_DONE,
               interrupts.firstName() + ": upload stopped; " + partialUpload(result.slot, label));
        interrupts.endBySignal();
    }
    if (!result.ok())
        return transferFailed(console, "upload", result);

    if (!invocation.noVerify) {
        SequenceTable held;
        const TransferResult readBack = readSequenceBack(light, held);
        if (!readBack.ok())
            return transferFailed(console, "the read-back after the upload", readBack);
        if (const auto difference = firstDifference(table, held))
            return report(console, EXIT_LIGHT_FAILED,
                          "upload failed: " + *difference + "; the light is left stopped");
    }
    if (const int reply = light.play(); reply <= 0)
        return transferFailed(console, "upload", {TransferStep::play, 0, reply, 0});
    if (interrupts.arrived() > 0) {
        report(console, EXIT_DONE,
               interrupts.firstName() + ": the upload was completed first; ending now");
        interrupts.endBySignal();
    }
    return EXIT_DONE;
}

} // namespace

// The file is read whole before any light is opened: a bad file sends nothing.
int uploadCommand(const Invocation& invocation, Console& console) {
    if (!invocation.show && invocation.operands[0].empty())
        return refuseEmptyName(console, "upload");
    std::string label;
    SequenceTable table;
    if (const int status = readCommandSequence(invocation, console, table, label))
        return status;
    if (namesEveryLight(invocation))
        return forEveryLight(invocation, console, [&](const Invocation& one, Console& oneConsole) {
            return uploadTable(table, label, one, oneConsole);
        });
    return uploadTable(table, label, invocation, console);
}
