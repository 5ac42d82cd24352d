#include "CommandSupport.h"

#include "SequenceText.h"
#include "Utf8Path.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

int transferFailed(Console& console, const std::string& what, const TransferResult& result) {
    return report(console, EXIT_LIGHT_FAILED, what + " failed: " + describeFailure(result));
}

size_t largestSequenceFileSize() {
    SequenceTable widest;
    widest.setActiveSlots(int32_t(SLOT_COUNT));
    return formatSequence(widest).size();
}

int refuseEmptyName(Console& console, const std::string& command) {
    report(console, EXIT_USAGE, command + ": the file name is empty");
    console.err << "Try '" << PROGRAM_NAME << " --help'.\n";
    return EXIT_USAGE;
}

int checkNewOutput(const std::string& out, bool force, Console& console) {
    std::error_code error;
    const fs::path path = pathFromUtf8(out).value_or(fs::path());
    if (fs::is_directory(path, error) || (!out.empty() && (out.back() == '/')))
        return report(console, EXIT_FILE_ERROR, out + ": is a folder");
    if (path.has_parent_path() && !fs::is_directory(path.parent_path(), error))
        return report(console, EXIT_FILE_ERROR, out + ": no such folder");
    if (fs::exists(fs::symlink_status(path, error)) && !force)
        return report(console, EXIT_FILE_ERROR, out + ": already exists (--force replaces it)");
    return EXIT_DONE;
}
