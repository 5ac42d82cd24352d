#include "AtomicFile.h"

#include <string>

#ifndef _WIN32
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#else
#include <filesystem>
#include <fstream>
#include <system_error>
#endif

namespace {

// Links are followed this many times at most; more means a loop.
constexpr int MAX_LINK_HOPS = 40;

// The temporary name holds at most this much of the target's name, so that it stays within
// the file system's name limit.
constexpr size_t TEMP_NAME_KEEP = 100;

} // namespace

#ifndef _WIN32

namespace {

std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::optional<std::string> readLink(const std::string& path, off_t sizeHint) {
    std::vector<char> buffer(size_t(sizeHint > 0 ? sizeHint : 255) + 1);
    for (;;) {
        const ssize_t length = ::readlink(path.c_str(), buffer.data(), buffer.size());
        if (length < 0)
            return std::nullopt;
        if (size_t(length) < buffer.size())
            return std::string(buffer.data(), size_t(length));
        buffer.resize(buffer.size() * 2); // the link changed under us and grew
    }
}

// The file at the end of a chain of symbolic links; it need not exist yet (a dangling link
// names the file to create). No result on a loop or an unreadable link.
std::optional<std::string> resolveLinks(std::string path) {
    for (int hop = 0; hop < MAX_LINK_HOPS; ++hop) {
        struct stat info;
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return path;
        const std::optional<std::string> target = readLink(path, info.st_size);
        if (!target || target->empty())
            return std::nullopt;
        path = (*target)[0] == '/' ? *target : folderOf(path) + "/" + *target;
    }
    return std::nullopt;
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes.remove_prefix(size_t(written));
    }
    return true;
}

// Creates a new file next to `target`. Mode 0666 lets the umask decide, as for any new file.
int createTempFile(const std::string& target, std::string& tempPath) {
    static unsigned counter = 0;
    const std::string stem = folderOf(target) + "/." + nameOf(target).substr(0, TEMP_NAME_KEEP);
    for (int attempt = 0; attempt < 1000; ++attempt) {
        tempPath = stem + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Makes the rename itself durable; a failure here does not undo a save that has happened.
void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

bool writeFileAtomically(const std::string& path, std::string_view bytes) {
    const std::optional<std::string> target = resolveLinks(path);
    if (!target)
        return false;

    struct stat old;
    const bool exists = ::stat(target->c_str(), &old) == 0;
    // Only a regular file is replaced: never a folder, a device or a pipe.
    if (exists && !S_ISREG(old.st_mode))
        return false;

    std::string tempPath;
    const int fd = createTempFile(*target, tempPath);
    if (fd < 0)
        return false;

    bool stored = true;
    if (exists) {
        // The owner first: changing it may clear set-id bits that the mode then restores. Only a
        // privileged user may give a file away, so a refused owner change is no failure.
        if (::fchown(fd, old.st_uid, old.st_gid) != 0)
            (void)::fchown(fd, uid_t(-1), old.st_gid);
        stored = ::fchmod(fd, old.st_mode & 07777) == 0;
    }
    stored = stored && writeAll(fd, bytes) && ::fsync(fd) == 0;
    stored = ::close(fd) == 0 && stored;
    stored = stored && ::rename(tempPath.c_str(), target->c_str()) == 0;
    if (!stored) {
        ::unlink(tempPath.c_str());
        return false;
    }
    syncFolder(folderOf(*target));
    return true;
}

#else

// Portable fallback for Windows. std::filesystem::rename replaces an existing target in one step
// there (MoveFileExW with MOVEFILE_REPLACE_EXISTING). ReplaceFileW would in addition keep the old
// file's ACLs, attributes and alternate streams; only the read-only attribute is carried here.
bool writeFileAtomically(const std::string& path, std::string_view bytes) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path target(path);
    for (int hop = 0; fs::is_symlink(fs::symlink_status(target, error)); ++hop) {
        if (hop == MAX_LINK_HOPS)
            return false;
        const fs::path link = fs::read_symlink(target, error);
        if (error)
            return false;
        target = link.is_absolute() ? link : target.parent_path() / link;
    }

    const fs::file_status old = fs::status(target, error);
    const bool exists = fs::exists(old);
    if (exists && !fs::is_regular_file(old))
        return false;

    fs::path tempPath = target.parent_path() /
                        ("." + target.filename().string().substr(0, TEMP_NAME_KEEP) + ".tmp-save");
    bool stored;
    {
        std::ofstream out(tempPath, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        out.close();
        stored = !out.fail();
    }
    if (stored && exists)
        fs::permissions(tempPath, old.permissions(), error);
    if (stored) {
        fs::rename(tempPath, target, error);
        stored = !error;
    }
    if (!stored)
        fs::remove(tempPath, error);
    return stored;
}

#endif
