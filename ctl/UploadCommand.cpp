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

// The newest backup's path, when it holds exactly `text`.
std::optional<std::string> newestBackupHolding(const fs::path& folder, const std::string& text) {
    const std::vector<fs::path> backups = listBackups(folder);
    if (backups.empty())
        return std::nullopt;
    const std::string path = utf8Of(backups.front());
    std::istringstream noInput;
    const InputText newest = readInputText(path, noInput);
    if (!newest.error.empty() || newest.bytes != text)
        return std::nullopt;
    return path;
}

// The backup's file under the next number of the folder, made sure of before the light is read.
std::unique_ptr<ReservedFile> reserveBackup(const fs::path& folder, const std::string& lightPath,
                                            std::string& path, std::error_code& error) {
    path = utf8Of(
        folder / backupName(nextBackupNumber(folder), std::chrono::system_clock::now(), lightPath));
    return reserveFile(path, largestSequenceFileSize(), error);
}

std::string cannotWriteBackup(const std::string& path, const std::error_code& error) {
    return "the backup " + path + " cannot be written: " + error.message() +
           "; --no-backup uploads without one";
}

// Keeps what the light holds before anything is written into it, and gives the backup's path.
// The backup's file is made first, so that a backup that cannot be written fails before the
// light is read.
int backUpLight(LumaStrand& light, Console& console, HeldInterrupts& interrupts,
                std::string& backupPath) {
    const fs::path folder = backupFolder();
    if (folder.empty())
        return report(console, EXIT_FILE_ERROR,
                      "no folder for backups (HOME is not set); --no-backup uploads without one");
    std::error_code error;
    fs::create_directories(folder, error);
    std::string path;
    std::unique_ptr<ReservedFile> reserved;
    if (!error)
        reserved = reserveBackup(folder, light.path(), path, error);
    if (!reserved)
        return report(console, EXIT_FILE_ERROR,
                      cannotWriteBackup(path.empty() ? utf8Of(folder) : path, error));

    SequenceTable held;
    int heldCount = 0;
    const TransferResult result =
        downloadAnyCount(light, held, heldCount, [&] { return interrupts.arrived() > 0; });
    if (result.failedStep == TransferStep::interrupted)
        return EXIT_DONE; // the caller ends by the signal before writing anything
    if (!result.ok())
        return transferFailed(console, "the backup before the upload", result);
    const std::string text = formatSequence(held);
    // A light uploaded again and again with the same file keeps its older backups.
    if (const auto same = newestBackupHolding(folder, text)) {
        backupPath = *same;
        return EXIT_DONE;
    }
    // Another light's upload may take the number meanwhile: the name is never replaced, so the
    // backup takes the next free number.
    std::error_code published = reserved->publish(text, false);
    for (int attempt = 0; published == std::errc::file_exists && attempt < 100; ++attempt) {
        reserved = reserveBackup(folder, light.path(), path, published);
        if (reserved)
            published = reserved->publish(text, false);
    }
    if (published)
        return report(console, EXIT_FILE_ERROR, cannotWriteBackup(path, published));
    backupPath = path;
    if (heldCount != held.getActiveSlots())
        report(console, EXIT_DONE,
               "the light held an active slot count of " + std::to_string(heldCount) +
                   "; the backup " + path + " keeps its slots with a count of " +
                   std::to_string(held.getActiveSlots()));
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

// What the light holds after writeSequence ended with `result`, failed or interrupted. A slot
// whose write got no reply may or may not have been written, so it counts as not written.
std::string lightStateAfter(const TransferResult& result, const std::string& label) {
    switch (result.failedStep) {
    case TransferStep::stop:
        return "the light is unchanged";
    case TransferStep::writeSlot:
    case TransferStep::interrupted:
        if (result.slot == 0)
            return "no slot written; stopped; active count unchanged";
        return "slots 0.." + std::to_string(result.slot - 1) + " of " + label +
               " written, the rest as before; stopped; active count unchanged";
    case TransferStep::writeCount:
        return "all slots of " + label + " written; stopped; active count unchanged";
    default:
        return "the light is left stopped";
    }
}

// A word the shell takes as it is, else in single quotes.
std::string shellWord(const std::string& word) {
    const bool plain =
        !word.empty() && word.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                                "abcdefghijklmnopqrstuvwxyz"
                                                "0123456789_-./:@%+=,") == std::string::npos;
    if (plain)
        return word;
    std::string quoted = "'";
    for (const char c : word)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// The command line that puts the backup back into this light; nothing without a backup.
std::string restoreHint(const std::string& backupPath, const LumaStrand& light) {
    if (backupPath.empty())
        return "";
    return "; " + std::string(PROGRAM_NAME) + " upload --device " + shellWord(light.path()) + " " +
           shellWord(backupPath) + " restores what it held";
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
    std::string backupPath;
    if (!invocation.noBackup) {
        if (const int status = backUpLight(light, console, interrupts, backupPath))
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
               interrupts.firstName() + ": upload stopped; " + lightStateAfter(result, label) +
                   restoreHint(backupPath, light));
        interrupts.endBySignal();
    }
    if (!result.ok())
        return lightFailed(console,
                           "upload failed: " + describeFailure(result) + "; " +
                               lightStateAfter(result, label) + restoreHint(backupPath, light),
                           result.command);

    if (!invocation.noVerify) {
        SequenceTable held;
        const TransferResult readBack = readSequenceBack(light, held);
        if (!readBack.ok())
            return transferFailed(console, "the read-back after the upload", readBack);
        if (const auto difference = firstDifference(table, held))
            return report(console, EXIT_LIGHT_FAILED,
                          "upload failed: " + *difference + "; the light is left stopped" +
                              restoreHint(backupPath, light));
    }
    if (const CommandResult played = light.play(); !played.answered())
        return transferFailed(console, "upload", {TransferStep::play, 0, played, 0});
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
