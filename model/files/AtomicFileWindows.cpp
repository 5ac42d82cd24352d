/*
 * Saves a file on Windows by writing the bytes to a hidden temporary file beside the target,
 * flushing it to disk, and only then putting it in the target's place: ReplaceFileW when a file is
 * already there, MoveFileExW when none is. Before that, a target that is a symbolic link is
 * followed to the file it names, so that file is replaced and the link stays. whyNotReplaceable
 * makes the same folder and read-only checks as store without writing anything, so a caller can
 * learn of a refusal before any work is done. A temporary file left by a failed save is deleted.
 */
#include "AtomicFile.h"
#include "SystemError.h"
#include "Utf8Path.h"
#include "WindowsApi.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;

// The same limit on a chain of links as elsewhere.
constexpr int MAX_LINK_HOPS = 40;

// The temporary name holds at most this much of the target's name.
constexpr size_t TEMP_NAME_KEEP = 100;

// Only the last component is followed, and only while it is itself a link; a relative link is
// taken from the link's own folder, so C:\a\b.txt linking to "c.txt" becomes C:\a\c.txt. The hop
// check comes after reading, so 40 links are followed and a 41st fails.
bool resolveLinks(fs::path& target) {
    std::error_code error;
    for (int hops = 0; fs::is_symlink(fs::symlink_status(target, error)); ++hops) {
        const fs::path link = fs::read_symlink(target, error);
        if (hops == MAX_LINK_HOPS || error)
            return false;
        target = link.is_absolute() ? link : target.parent_path() / link;
    }
    return true;
}

// A new file next to `target`, created exclusively under a name no other save uses.
HANDLE createTemporary(const fs::path& target, fs::path& tempPath) {
    static unsigned counter = 0;
    const std::wstring stem = L"." + target.filename().wstring().substr(0, TEMP_NAME_KEEP) +
                              L".tmp-" + std::to_wstring(::GetCurrentProcessId()) + L"-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = target.parent_path() / (stem + std::to_wstring(counter++));
        // Share mode 0 keeps others from opening the file while it is written; CREATE_NEW fails on
        // a taken name, and only that failure moves on to the next counter value.
        const HANDLE file = ::CreateFileW(tempPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                          FILE_ATTRIBUTE_NORMAL, nullptr);
        // On any other failure the invalid handle is returned with the system's last error still
        // set, which the caller reads through lastSystemError.
        if (file != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_FILE_EXISTS)
            return file;
    }
    return INVALID_HANDLE_VALUE;
}

bool writeAll(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        // WriteFile takes a DWORD count, so the bytes go in pieces of at most 1 GiB; a piece
        // written in part is continued from where it stopped.
        const DWORD chunk = DWORD(std::min<size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        // A write that reports zero bytes counts as a failure, so the loop cannot spin without
        // progress.
        if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0)
            return false;
        bytes.remove_prefix(written);
    }
    return true;
}

} // namespace

std::error_code whyNotReplaceable(const std::string& path) {
    const std::optional<fs::path> named = pathFromUtf8(path);
    if (!named)
        return std::make_error_code(std::errc::invalid_argument);
    std::error_code error;
    fs::path target = fs::absolute(*named, error);
    if (error || !resolveLinks(target))
        return error ? error : std::make_error_code(std::errc::too_many_symbolic_link_levels);
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    // A name with no file behind it is not refused: a new file may be made there.
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return {};
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return std::make_error_code(std::errc::is_a_directory);
    if (attributes & FILE_ATTRIBUTE_READONLY)
        return std::make_error_code(std::errc::permission_denied);
    return {};
}

// ReplaceFileW keeps the old file's attributes, ACLs and alternate streams; a read-only file is
// refused, as writing it directly would be. It refuses a relative name (Wine at least), so the
// target is made absolute first.
namespace {

std::error_code store(const std::string& path, std::string_view bytes) {
    const std::optional<fs::path> named = pathFromUtf8(path);
    if (!named)
        return std::make_error_code(std::errc::invalid_argument);
    std::error_code error;
    fs::path target = fs::absolute(*named, error);
    if (error)
        return error;
    if (!resolveLinks(target))
        return std::make_error_code(std::errc::too_many_symbolic_link_levels);
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return std::make_error_code(std::errc::is_a_directory);
    if (exists && (attributes & FILE_ATTRIBUTE_READONLY))
        return std::make_error_code(std::errc::permission_denied);

    fs::path tempPath;
    const HANDLE file = createTemporary(target, tempPath);
    if (file == INVALID_HANDLE_VALUE)
        return lastSystemError();
    // The content is on disk before the name points at it, so a crash leaves either the old file
    // or the whole new one.
    if (!writeAll(file, bytes) || !::FlushFileBuffers(file))
        error = lastSystemError();
    // The handle is closed on every path, but an earlier error is the one kept.
    if (!::CloseHandle(file) && !error)
        error = lastSystemError();
    // ReplaceFileW needs an existing file to replace; a new target is moved into place with
    // write-through, so the call returns once the move is on disk.
    if (!error && !(exists ? ::ReplaceFileW(target.c_str(), tempPath.c_str(), nullptr,
                                            REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)
                           : ::MoveFileExW(tempPath.c_str(), target.c_str(),
                                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)))
        error = lastSystemError();
    if (error)
        ::DeleteFileW(tempPath.c_str());
    return error;
}

} // namespace

// This overload has no durability choice: every save here flushes.
bool writeFileAtomically(const std::string& path, std::string_view bytes, std::error_code* why) {
    const std::error_code error = store(path, bytes);
    if (why)
        *why = error;
    return !error;
}
