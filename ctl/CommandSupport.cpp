/*
 * Holds shared steps for commands that write files or talk to a light. Output checks run before
 * any work: reserveSequenceFile refuses folders, and existing files without force, and reserves
 * room for the largest sequence file. publishSequenceFile later puts the text in place. The
 * failure helpers turn a transfer or command result into EXIT_LIGHT_FAILED with its message.
 */
#include "CommandSupport.h"

#include "SequenceText.h"
#include "Utf8Path.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// '/' counts on every platform, and the preferred separator adds '\\' on Windows.
bool endsWithSeparator(const std::string& path) {
    return !path.empty() &&
           (path.back() == '/' || path.back() == char(fs::path::preferred_separator));
}

// What stands at `name` now, without following a last symbolic link.
fs::file_type typeAt(const std::string& name) {
    // A dangling symbolic link counts as present, so it is not replaced without force; a name that
    // pathFromUtf8 rejects is looked up as an empty path.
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

} // namespace

int transferFailed(Console& console, const std::string& what, const TransferResult& result) {
    return lightFailed(console, what + " failed: " + describeFailure(result), result.command);
}

// Standard output carries the tool's data, so the transport's line is never printed there.
int lightFailed(Console& console, const std::string& message, const CommandResult& command) {
    // The transport's line goes only to standard error and only with --verbose, ahead of the
    // reported message.
    if (console.verbose && command.hasSystemError())
        console.err << transportErrorLine(command.error) << '\n';
    return report(console, EXIT_LIGHT_FAILED, message);
}

size_t largestSequenceFileSize() {
    SequenceTable widest;
    // With every slot active the text is longest, and that length bounds the reservation.
    widest.setActiveSlots(int32_t(SLOT_COUNT));
    return formatSequence(widest).size();
}

int refuseEmptyName(Console& console, const std::string& command) {
    return report(console, EXIT_USAGE, command + ": the file name is empty");
}

int reserveSequenceFile(const std::string& name, bool force, Console& console,
                        std::unique_ptr<ReservedFile>& reserved) {
    // The folder test comes first, so a folder is refused even with force.
    if (endsWithSeparator(name) || isFolder(name))
        return report(console, EXIT_FILE_ERROR, name + ": is a folder");
    if (typeAt(name) != fs::file_type::not_found && !force)
        return report(console, EXIT_FILE_ERROR, alreadyExists(name));
    std::error_code error;
    reserved = reserveReplaceableFile(name, largestSequenceFileSize(), error);
    if (!reserved)
        return report(console, EXIT_FILE_ERROR, name + ": cannot be written: " + error.message());
    return EXIT_DONE;
}

int publishSequenceFile(ReservedFile& reserved, const std::string& name, const std::string& text,
                        bool force, Console& console, const std::string& after) {
    const std::error_code error = reserved.publish(text, force);
    // publish may still report the name as taken, and that gets the same text as the existence
    // check before reserving.
    if (error == std::errc::file_exists)
        return report(console, EXIT_FILE_ERROR, alreadyExists(name) + after);
    if (error)
        return report(console, EXIT_FILE_ERROR,
                      name + ": cannot be written: " + error.message() + after);
    return EXIT_DONE;
}

int checkNewOutput(const std::string& out, bool force, Console& console) {
    std::error_code error;
    const fs::path path = pathFromUtf8(out).value_or(fs::path());
    // A parent path that is not an existing folder fails; a bare name such as "out.gif" has no
    // parent path and passes that test.
    if (fs::is_directory(path, error) || (!out.empty() && (out.back() == '/')))
        return report(console, EXIT_FILE_ERROR, out + ": is a folder");
    if (path.has_parent_path() && !fs::is_directory(path.parent_path(), error))
        return report(console, EXIT_FILE_ERROR, out + ": no such folder");
    if (fs::exists(fs::symlink_status(path, error)) && !force)
        return report(console, EXIT_FILE_ERROR, out + ": already exists (--force replaces it)");
    return EXIT_DONE;
}
