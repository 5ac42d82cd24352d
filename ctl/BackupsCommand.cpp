#include "Backups.h"
#include "Commands.h"
#include "InputText.h"
#include "StrictSequence.h"

#include <sstream>

namespace {

std::string utf8Of(const std::filesystem::path& path) {
    const std::u8string name = path.u8string();
    return std::string(name.begin(), name.end());
}

} // namespace

// One line for each backup, newest first: its path and its active slot count. With --latest
// only the newest one's path, so that a script can upload it.
int backupsCommand(const Invocation& invocation, Console& console) {
    const std::vector<std::filesystem::path> backups = listBackups(backupFolder());
    if (backups.empty())
        return report(console, invocation.latest ? EXIT_FILE_ERROR : EXIT_DONE, "no backups yet");
    if (invocation.latest) {
        console.out << utf8Of(backups.front()) << '\n';
        return EXIT_DONE;
    }
    for (const std::filesystem::path& backup : backups) {
        const std::string path = utf8Of(backup);
        std::istringstream noInput;
        const InputText input = readInputText(path, noInput);
        SequenceTable table;
        const bool readable = input.error.empty() && !readSequenceStrictly(input.bytes, table);
        console.out << path << '\t'
                    << (readable ? std::to_string(table.getActiveSlots()) + " active slots"
                                 : std::string("unreadable"))
                    << '\n';
    }
    return EXIT_DONE;
}
