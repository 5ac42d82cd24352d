/*
 * Runs upload and download, which move a whole sequence between a file and the light. Both check
 * the file side first: upload reads and checks the file, and download checks the target path. Then
 * they open the light and run the transfer under a progress bar, drawn on standard error when it
 * is a terminal and --quiet is off. A failed transfer is reported with describeFailure's account.
 * Download writes the file, or standard output for "-", only after the transfer succeeded.
 */
#include "Commands.h"
#include "ProgressBar.h"
#include "SequenceFile.h"
#include "SequenceText.h"
#include "Transfer.h"
#include "Utf8Path.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Names on the command line are UTF-8 (see commandLineArguments), as the model's are; a plain
// std::string would be read in the ANSI code page on Windows.
fs::path pathOf(const std::string& name) {
    // A name that is not valid UTF-8 becomes an empty path, which none of the filesystem checks
    // below finds.
    return pathFromUtf8(name).value_or(fs::path());
}

bool isFolder(const std::string& path) {
    std::error_code error;
    return fs::is_directory(pathOf(path), error);
}

bool exists(const std::string& path) {
    std::error_code error;
    // symlink_status makes a dangling symbolic link count as existing, so --force is needed to
    // replace it.
    return fs::exists(fs::symlink_status(pathOf(path), error));
}

std::string utf8Of(const fs::path& path) {
    // The UTF-8 bytes are copied into a plain string, so folder names in messages stay UTF-8 on
    // every system.
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// Why a file named on the command line could not be read, in a few words.
std::string unreadableReason(const std::string& path) {
    std::error_code error;
    // The error is not checked: a missing path gives not_found, and other failures give
    // file_type::none, which ends at "cannot be read".
    const fs::file_status status = fs::status(pathOf(path), error);
    if (status.type() == fs::file_type::not_found)
        return "no such file";
    if (status.type() == fs::file_type::directory)
        return "is a folder";
    if (status.type() != fs::file_type::regular && status.type() != fs::file_type::none)
        return "not a regular file";
    return "cannot be read";
}

bool endsWithSeparator(const std::string& path) {
    // '/' is checked on every system; on Windows the preferred separator adds the backslash.
    return !path.empty() &&
           (path.back() == '/' || path.back() == char(fs::path::preferred_separator));
}

int transferFailed(Console& console, const char* what, const TransferResult& result) {
    return report(console, EXIT_LIGHT_FAILED,
                  std::string(what) + " failed: " + describeFailure(result));
}

} // namespace

int readSequenceFile(const std::string& path, SequenceTable& table, Console& console) {
    switch (loadSequence(path, table)) {
    case LoadResult::openFailed:
        return report(console, EXIT_FILE_ERROR, path + ": " + unreadableReason(path));
    case LoadResult::badActiveSlots:
        return report(console, EXIT_FILE_ERROR,
                      path + ": the active slot count is not between 1 and " +
                          std::to_string(SLOT_COUNT));
    case LoadResult::ok:
        break;
    }
    return EXIT_DONE;
}

// The file is read whole before the light is opened: a bad file sends nothing.
int uploadCommand(const Invocation& invocation, Console& console) {
    const std::string& path = invocation.operands[0];
    SequenceTable table;
    if (const int status = readSequenceFile(path, table, console))
        return status;
    LumaStrand light;
    if (const int status = openLight(light, invocation, console))
        return status;
    TransferResult result;
    {
        // The inner scope destroys the bar, which ends its line before any failure message is
        // written.
        ProgressBar bar(console.err, "upload", console.errIsTerminal && !invocation.quiet);
        result = uploadSequence(light, table,
                                [&](unsigned done, unsigned total) { bar.update(done, total); });
    }
    return result.ok() ? EXIT_DONE : transferFailed(console, "upload", result);
}

// The target is checked before anything is sent; a download that fails writes nothing. The
// file is written as the editor's Save writes it (extension forced, the file's identity kept).
int downloadCommand(const Invocation& invocation, Console& console) {
    const std::string& name = invocation.operands[0];
    const bool toStandardOutput = name == "-";
    // Standard output keeps "-"; any other name gets the sequence extension, and the checks below
    // look at both forms.
    const std::string target = toStandardOutput ? name : withSequenceExtension(name);
    if (!toStandardOutput) {
        if (endsWithSeparator(name) || isFolder(name))
            return report(console, EXIT_FILE_ERROR, name + ": is a folder");
        if (isFolder(target))
            return report(console, EXIT_FILE_ERROR, target + ": is a folder");
        // A bare name has an empty parent, which stands for the current folder and is not checked.
        const std::string folder = utf8Of(pathOf(target).parent_path());
        if (!folder.empty() && !isFolder(folder))
            return report(console, EXIT_FILE_ERROR, folder + ": no such folder");
        // Checked before the light is opened, so a file that is in the way costs no transfer.
        if (exists(target) && !invocation.force)
            return report(console, EXIT_FILE_ERROR,
                          target + ": already exists (--force replaces it)");
    }
    LumaStrand light;
    if (const int status = openLight(light, invocation, console))
        return status;
    SequenceTable table;
    TransferResult result;
    {
        ProgressBar bar(console.err, "download", console.errIsTerminal && !invocation.quiet);
        result = downloadSequence(light, table,
                                  [&](unsigned done, unsigned total) { bar.update(done, total); });
    }
    if (!result.ok())
        return transferFailed(console, "download", result);
    if (toStandardOutput) {
        console.out << formatSequence(table) << std::flush;
        // The stream's state is checked after the flush, so a write that failed is reported
        // instead of ending as done.
        return console.out ? EXIT_DONE
                           : report(console, EXIT_FILE_ERROR, "cannot write standard output");
    }
    // saveSequence is given the name as typed, while the message names the target with its
    // extension.
    if (!saveSequence(name, table))
        return report(console, EXIT_FILE_ERROR, target + ": cannot be written");
    return EXIT_DONE;
}
