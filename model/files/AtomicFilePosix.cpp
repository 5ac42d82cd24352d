#include "AtomicFile.h"

#include "ExtendedAttributes.h"
#include "SaveTarget.h"
#include "SystemError.h"
#include "UniqueFd.h"
#include "WriteAll.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The temporary name holds at most this much of the target's name, so that it stays within
// the file system's name limit.
constexpr size_t TEMP_NAME_KEEP = 100;

std::string temporaryName(const std::string& target) {
    static std::atomic<unsigned> counter = 0;
    return "." + target.substr(0, TEMP_NAME_KEEP) + ".tmp-" + std::to_string(::getpid()) + "-" +
           std::to_string(counter++);
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Makes a rename durable; a failure here does not undo a save that has happened.
void syncFolder(int folder) {
    const UniqueFd fd(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd)
        ::fsync(fd.get());
}

// The new content on its way to the target's name. Where the system has O_TMPFILE, the file has
// no name until it is complete, so a save that is killed part-way leaves nothing behind;
// elsewhere it is written under a hidden temporary name.
class ReplacementFile {
public:
    ReplacementFile(int folder, std::string target) : folder(folder), target(std::move(target)) {
#ifdef O_TMPFILE
        // Naming an unnamed file goes through /proc for a user without CAP_DAC_READ_SEARCH.
        if (::faccessat(AT_FDCWD, "/proc/self/fd", X_OK, 0) == 0)
            file.reset(::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
        if (file)
            return;
#endif
        // Mode 0666 lets the umask decide, as for any new file.
        for (int attempt = 0; attempt < 100 && !file; ++attempt) {
            tempName = temporaryName(this->target);
            file.reset(::openat(folder, tempName.c_str(),
                                O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666));
            if (!file && errno != EEXIST)
                break;
        }
        if (!file)
            tempName.clear();
    }
    ~ReplacementFile() {
        if (!tempName.empty())
            ::unlinkat(folder, tempName.c_str(), 0);
    }
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    int fd() const {
        return file.get();
    }
    explicit operator bool() const {
        return bool(file);
    }

    // Puts the written file in the target's place in one step.
    bool publish() {
        if (tempName.empty() && !giveName())
            return false;
        if (!file.close() || ::renameat(folder, tempName.c_str(), folder, target.c_str()) != 0)
            return false;
        tempName.clear();
        return true;
    }

private:
    // linkat cannot replace an existing name, so the finished file gets a temporary name first
    // and is renamed over the target right after.
    bool giveName() {
#ifdef O_TMPFILE
        const std::string self = "/proc/self/fd/" + std::to_string(file.get());
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::string name = temporaryName(target);
            if (::linkat(file.get(), "", folder, name.c_str(), AT_EMPTY_PATH) == 0 ||
                ::linkat(AT_FDCWD, self.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                tempName = name;
                return true;
            }
            if (errno != EEXIST)
                return false;
        }
#endif
        return false;
    }

    int folder;
    std::string target;
    UniqueFd file;
    std::string tempName; // empty while the file has no name of its own
};

// Gives the replacement the old file's owner, group, mode and extended attributes (and with
// them its ACLs). False when any of them cannot be kept: the replacement would then be another
// file than the one the user had.
bool takeIdentity(int replacement, int folder, const std::string& name, const struct stat& old) {
    struct stat made;
    if (::fstat(replacement, &made) != 0)
        return false;
    // The owner first: changing it may clear set-id bits that the mode then restores.
    if ((made.st_uid != old.st_uid || made.st_gid != old.st_gid) &&
        ::fchown(replacement, old.st_uid, old.st_gid) != 0)
        return false;
    if (::fchmod(replacement, old.st_mode & 07777) != 0)
        return false;
    const UniqueFd source(
        ::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat now;
    if (!source || ::fstat(source.get(), &now) != 0 || !sameFile(now, old) ||
        !copyExtendedAttributes(source.get(), replacement))
        return false;
    // The system may have dropped a set-id bit on the way (a group the user is not in).
    return ::fstat(replacement, &made) == 0 && made.st_uid == old.st_uid &&
           made.st_gid == old.st_gid && (made.st_mode & 07777) == (old.st_mode & 07777);
}

enum class Replaced { yes, no, wouldChangeIdentity };

// With Replaced::no, `error` says why.
Replaced replaceAtomically(int folder, const std::string& name, const struct stat* old,
                           std::string_view bytes, Durability durability, std::error_code& error) {
    const bool synced = durability == Durability::synced;
    ReplacementFile replacement(folder, name);
    if (!replacement) {
        error = lastSystemError();
        return Replaced::no;
    }
    if (old && !takeIdentity(replacement.fd(), folder, name, *old))
        return Replaced::wouldChangeIdentity;
    if (!writeAll(replacement.fd(), bytes) || (synced && ::fsync(replacement.fd()) != 0) ||
        !replacement.publish()) {
        error = lastSystemError();
        return Replaced::no;
    }
    if (synced)
        syncFolder(folder);
    return Replaced::yes;
}

// Used where replacing the file would change what it is: its owner or group, attributes that
// cannot be copied, its other hard links, or a folder the user may not change. The same file
// gets the new bytes, so all of that stays. The cost: this is not atomic, and a write that fails
// part-way (a full disk, a crash) leaves the file part new and part old.
std::error_code overwriteInPlace(int folder, const std::string& name, const struct stat& old,
                                 std::string_view bytes, Durability durability) {
    UniqueFd file(
        ::openat(folder, name.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file)
        return lastSystemError();
    struct stat now;
    if (::fstat(file.get(), &now) != 0)
        return lastSystemError();
    // Another file took the name meanwhile; trying again writes whatever is there now.
    if (!sameFile(now, old))
        return std::make_error_code(std::errc::resource_unavailable_try_again);
    if (!writeAll(file.get(), bytes) || ::ftruncate(file.get(), off_t(bytes.size())) != 0 ||
        (durability == Durability::synced && ::fsync(file.get()) != 0) || !file.close())
        return lastSystemError();
    return {};
}

// Only a regular file is replaced: never a folder, a device or a pipe. One the user may not
// write is refused, as writing it directly would be, and so is another user's file in a shared
// folder like /tmp. The reason as an errno value; 0 when the file may be replaced.
int refusal(int folder, const std::string& name, const struct stat& old) {
    if (!S_ISREG(old.st_mode))
        return S_ISDIR(old.st_mode) ? EISDIR : EINVAL;
    if (!mayUseInSharedFolder(folder, old))
        return EACCES;
    if (::faccessat(folder, name.c_str(), W_OK, AT_EACCESS) != 0)
        return errno ? errno : EACCES;
    return 0;
}

} // namespace

std::error_code whyNotReplaceable(const std::string& path) {
    errno = 0;
    const std::optional<SaveTarget> target = resolveSaveTarget(path);
    if (!target)
        return std::error_code(errno ? errno : ENOENT, std::generic_category());
    struct stat old;
    if (::fstatat(target->folder.get(), target->name.c_str(), &old, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? std::error_code()
                               : std::error_code(errno, std::generic_category());
    return std::error_code(refusal(target->folder.get(), target->name, old),
                           std::generic_category());
}

namespace {

std::error_code store(const std::string& path, std::string_view bytes, Durability durability) {
    errno = 0;
    const std::optional<SaveTarget> target = resolveSaveTarget(path);
    if (!target)
        return errno ? lastSystemError()
                     : std::make_error_code(std::errc::no_such_file_or_directory);
    const int folder = target->folder.get();
    const std::string& name = target->name;

    std::error_code error;
    struct stat old;
    if (::fstatat(folder, name.c_str(), &old, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT)
            return lastSystemError();
        replaceAtomically(folder, name, nullptr, bytes, durability, error);
        return error;
    }
    if (const int refused = refusal(folder, name, old))
        return std::error_code(refused, std::generic_category());
    if (old.st_nlink > 1 || ::faccessat(folder, ".", W_OK, AT_EACCESS) != 0)
        return overwriteInPlace(folder, name, old, bytes, durability);
    switch (replaceAtomically(folder, name, &old, bytes, durability, error)) {
    case Replaced::yes:
        return {};
    case Replaced::no:
        return error;
    case Replaced::wouldChangeIdentity:
        break;
    }
    return overwriteInPlace(folder, name, old, bytes, durability);
}

} // namespace

bool writeFileAtomically(const std::string& path, std::string_view bytes, std::error_code* why) {
    return writeFileAtomically(path, bytes, Durability::synced, why);
}

bool writeFileAtomically(const std::string& path, std::string_view bytes, Durability durability,
                         std::error_code* why) {
    const std::error_code error = store(path, bytes, durability);
    if (why)
        *why = error;
    return !error;
}
