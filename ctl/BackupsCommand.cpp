#include "Backups.h"
#include "Commands.h"
#include "InputText.h"
#include "StrictSequence.h"

#include <sstream>

// One line for each backup, newest first: its path and its active slot count.
int backupsCommand(const Invocation&, Console& console) {
    const std::filesystem::path folder = backupFolder();
    for (const std::filesystem::path& backup : listBackups(folder)) {
        const std::u8string name = backup.u8string();
        const std::string path(name.begin(), name.end());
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
