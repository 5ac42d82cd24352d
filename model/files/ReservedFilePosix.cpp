#include "ReservedFile.h"

#include "AtomicFile.h"
#include "SaveTarget.h"
#include "SystemError.h"
#include "UniqueFd.h"
#include "WriteAll.h"

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Whether the file system leaves a call out rather than refusing it, so that the next way of
// doing the same is worth trying.
bool unsupported(int error) {
    return error == EINVAL || error == ENOSYS || error == ENOTSUP || error == EOPNOTSUPP ||
           error == EPERM;
}

// The appended content as bytes in memory for the ways of publishing that write it once more:
// the file is mapped, so that only those ways read its pages, and the mapping outlives the
// descriptor and the file's name.
class MappedContent {
public:
    MappedContent(int fd, size_t size) : size(size) {
        if (size == 0)
            return;
        void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
        if (mapped != MAP_FAILED)
            data = mapped;
    }
    ~MappedContent() {
        if (data)
            ::munmap(data, size);
    }
    MappedContent(const MappedContent&) = delete;
    MappedContent& operator=(const MappedContent&) = delete;

    bool mapped() const { return size == 0 || data; }
    std::string_view bytes() const {
        return data ? std::string_view(static_cast<const char*>(data), size) : std::string_view();
    }

private:
    size_t size;
    void* data = nullptr;
};

class PosixReservedFile : public ReservedFile {
public:
    PosixReservedFile(std::string path, SaveTarget target, std::string tempName, UniqueFd file)
        : path(std::move(path)), target(std::move(target)), tempName(std::move(tempName)),
          file(std::move(file)) {}

    ~PosixReservedFile() override {
        if (!tempName.empty())
            ::unlinkat(target.folder.get(), tempName.c_str(), 0);
    }

    std::error_code append(std::string_view bytes) override {
        if (!writeAll(file.get(), bytes, off_t(appended)))
            return lastSystemError();
        appended += bytes.size();
        return {};
    }

    std::error_code publishAppended(bool replace) override {
        const int folder = target.folder.get();
        const char* name = target.name.c_str();
        const MappedContent content(file.get(), appended);
        if (!content.mapped())
            return lastSystemError();
        const std::string_view bytes = content.bytes();
        struct stat existing;
        if (replace && ::fstatat(folder, name, &existing, AT_SYMLINK_NOFOLLOW) == 0)
            return replaceAsSaveDoes(bytes);
        // The reservation may have made the file longer than its content.
        if (::ftruncate(file.get(), off_t(appended)) != 0 || ::fsync(file.get()) != 0)
            return lastSystemError();
        if (tempName.empty())
            return linkUnnamed(bytes, replace);
        if (!file.close())
            return lastSystemError();
#ifdef RENAME_NOREPLACE
        if (::renameat2(folder, tempName.c_str(), folder, name, RENAME_NOREPLACE) == 0) {
            tempName.clear();
            return {};
        }
        if (errno == EEXIST && replace)
            return replaceAsSaveDoes(bytes);
        if (!unsupported(errno))
            return lastSystemError();
#endif
        // A hard link is never made over an existing name either.
        if (::linkat(folder, tempName.c_str(), folder, name, 0) == 0) {
            dropTemporary();
            return {};
        }
        if (!unsupported(errno))
            return lastSystemError();
        return createExclusively(bytes);
    }

private:
    // An unnamed file gets its name through /proc, which needs no privilege (AT_EMPTY_PATH
    // does); a link is never made over an existing name.
    std::error_code linkUnnamed(std::string_view bytes, bool replace) {
        const std::string self = "/proc/self/fd/" + std::to_string(file.get());
        if (::linkat(AT_FDCWD, self.c_str(), target.folder.get(), target.name.c_str(),
                     AT_SYMLINK_FOLLOW) == 0)
            return file.close() ? std::error_code() : lastSystemError();
        if (errno == EEXIST)
            return replace ? replaceAsSaveDoes(bytes) : lastSystemError();
        return createExclusively(bytes); // no /proc
    }

    // The existing file keeps its owner, mode, attributes and links.
    std::error_code replaceAsSaveDoes(std::string_view bytes) {
        dropTemporary();
        std::error_code error;
        writeFileAtomically(path, bytes, &error);
        return error;
    }

    // Where neither works (some network and FAT file systems): a new file that only this call
    // may create, written in place.
    std::error_code createExclusively(std::string_view bytes) {
        dropTemporary();
        UniqueFd created(::openat(target.folder.get(), target.name.c_str(),
                                  O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (!created)
            return lastSystemError();
        if (!writeAll(created.get(), bytes) || ::fsync(created.get()) != 0 || !created.close()) {
            const std::error_code error = lastSystemError();
            ::unlinkat(target.folder.get(), target.name.c_str(), 0);
            return error;
        }
        return {};
    }

    void dropTemporary() {
        file.reset();
        if (!tempName.empty())
            ::unlinkat(target.folder.get(), tempName.c_str(), 0);
        tempName.clear();
    }

    std::string path;
    SaveTarget target;
    std::string tempName;
    UniqueFd file;
    size_t appended = 0;
};

// Where the file system has no unnamed files, a process that was killed leaves its
// ".NAME.part-PID-N" behind; the next reservation in the folder removes those whose process is
// gone.
void removePartsOfEndedProcesses(int folder) {
    const int listed = ::dup(folder);
    DIR* entries = listed < 0 ? nullptr : ::fdopendir(listed);
    if (!entries) {
        if (listed >= 0)
            ::close(listed);
        return;
    }
    while (const dirent* entry = ::readdir(entries)) {
        const std::string_view name = entry->d_name;
        const size_t part = name.rfind(".part-");
        if (name.empty() || name[0] != '.' || part == std::string_view::npos)
            continue;
        long pid = 0;
        int attempt = 0;
        if (std::sscanf(entry->d_name + part, ".part-%ld-%d", &pid, &attempt) != 2 || pid <= 0)
            continue;
        if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
            ::unlinkat(folder, entry->d_name, 0);
    }
    ::closedir(entries);
}

} // namespace

std::unique_ptr<ReservedFile> reserveFile(const std::string& path, size_t size,
                                          std::error_code& error) {
    errno = 0;
    std::optional<SaveTarget> target = resolveSaveTarget(path);
    if (!target) {
        error =
            errno ? lastSystemError() : std::make_error_code(std::errc::no_such_file_or_directory);
        return nullptr;
    }
#ifdef O_TMPFILE
    // A file without a name vanishes with the process, however it ends.
    if (UniqueFd unnamed(::openat(target->folder.get(), ".", O_RDWR | O_TMPFILE | O_CLOEXEC, 0666));
        unnamed) {
        if (const int reserved = size ? ::posix_fallocate(unnamed.get(), 0, off_t(size)) : 0;
            reserved != 0) {
            error = std::error_code(reserved, std::generic_category());
            return nullptr;
        }
        error.clear();
        return std::make_unique<PosixReservedFile>(path, std::move(*target), std::string(),
                                                   std::move(unnamed));
    } else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL && errno != ENOENT) {
        error = lastSystemError();
        return nullptr;
    }
#endif
    removePartsOfEndedProcesses(target->folder.get());
    // A hidden name beside the target; mode 0666 lets the umask decide, as for any new file.
    const std::string base =
        "." + target->name.substr(0, 100) + ".part-" + std::to_string(::getpid()) + "-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string tempName = base + std::to_string(attempt);
        UniqueFd file(::openat(target->folder.get(), tempName.c_str(),
                               O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (!file && errno == EEXIST)
            continue;
        if (!file)
            break;
        if (const int reserved = size ? ::posix_fallocate(file.get(), 0, off_t(size)) : 0;
            reserved != 0) {
            ::unlinkat(target->folder.get(), tempName.c_str(), 0);
            error = std::error_code(reserved, std::generic_category());
            return nullptr;
        }
        error.clear();
        return std::make_unique<PosixReservedFile>(path, std::move(*target), std::move(tempName),
                                                   std::move(file));
    }
    error = lastSystemError();
    return nullptr;
}
