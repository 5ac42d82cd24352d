/*
 * Keeps a virtual light's memory in a file that several processes may share. run takes an
 * exclusive flock on a ".lock" file beside it, reads the file, or takes startMemory on the first
 * access, and applies a step. It then rewrites the file whole only when something changed, leaving
 * the fsync to deferredSync unless the access is a commit. Reads with no start memory to write go
 * through current without the lock. An unreadable file is moved aside and replaced by the default
 * memory; when no lock file can be opened, steps run on the caller's own state and nothing is
 * kept.
 */
#include "KeptMemory.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "AtomicFile.h"
#include "DefaultMemory.h"
#include "MemoryFile.h"

namespace vdev {
namespace {

// At most this long from a change until it is on the disk.
constexpr std::chrono::milliseconds SYNC_DELAY{500};

void warn(const std::string& message) {
    std::fprintf(stderr, "virtual device: %s\n", message.c_str());
}

// "/a/b" gives "/a", "/b" gives "/", and "b" gives ".".
std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Starting the search at index 1 keeps a leading "/" from being tried as a folder. For "a/b/c" it
// makes "a", then "a/b", then "a/b/c"; folders that already exist count as made.
bool makeFolders(const std::string& path) {
    for (size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1))
        if (::mkdir(path.substr(0, slash).c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    return ::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

// A path that cannot be opened is skipped without a warning.
void syncPath(const char* path, int flags) {
    const UniqueFd fd(::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | flags));
    if (fd)
        ::fsync(fd.get());
}

// Moves `path` to the first free name of "<path>.unreadable", "<path>.unreadable-2", ...;
// the name it got, or nothing.
std::optional<std::string> moveAside(const std::string& path) {
    // RENAME_NOREPLACE fails with EEXIST when the name is taken, and only then is the next suffix
    // tried. Any other error, or 100 taken names, gives up.
    for (int attempt = 1; attempt <= 100; ++attempt) {
        const std::string aside =
            path + ".unreadable" + (attempt == 1 ? "" : "-" + std::to_string(attempt));
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0)
            return aside;
        if (errno != EEXIST)
            return std::nullopt;
    }
    return std::nullopt;
}

// Holds the exclusive lock on an open lock file for the life of the object.
class ExclusiveLock {
public:
    // Only a signal interruption retries; any other failure sets fd to -1, so held() is false and
    // the destructor unlocks nothing.
    explicit ExclusiveLock(int fd) : fd(fd) {
        while (::flock(fd, LOCK_EX) != 0)
            if (errno != EINTR) {
                this->fd = -1;
                return;
            }
    }
    ~ExclusiveLock() {
        if (fd >= 0)
            ::flock(fd, LOCK_UN);
    }
    ExclusiveLock(const ExclusiveLock&) = delete;
    ExclusiveLock& operator=(const ExclusiveLock&) = delete;
    bool held() const { return fd >= 0; }

private:
    int fd;
};

} // namespace

// startMemory, when given, is written by the first locked access in place of what the file holds.
KeptMemory::KeptMemory(std::string path, std::optional<StoredState> start)
    : memoryPath(std::move(path)), startMemory(std::move(start)),
      deferredSync([this] { sync(); }, SYNC_DELAY) {}

KeptMemory::~KeptMemory() = default;

KeptMemory::Read KeptMemory::read(StoredState& state, std::string& error) const {
    struct stat info;
    // Only a path that does not exist counts as missing; any other lstat failure is left to
    // readMemoryFile.
    if (::lstat(memoryPath.c_str(), &info) != 0 && errno == ENOENT)
        return Read::missing;
    return readMemoryFile(memoryPath, state, error) ? Read::ok : Read::failed;
}

bool KeptMemory::readLocked(StoredState& state) {
    std::string error;
    state = defaultMemory();
    // A missing file is not an error: the default memory stands for a file never written.
    switch (read(state, error)) {
    case Read::ok:
        return true;
    case Read::missing:
        state = defaultMemory();
        return true;
    case Read::failed:
        break;
    }
    state = defaultMemory();
    // The unreadable file is kept under another name and the default memory is used, so later
    // writes do not replace it.
    if (const std::optional<std::string> aside = moveAside(memoryPath)) {
        warn(memoryPath + ": " + error + "; kept as " + *aside +
             ", starting from the default memory");
        return true;
    }
    // Returning false sends run to the caller's own state.
    warnOnce(memoryPath + ": " + error + "; it cannot be moved aside (" + std::strerror(errno) +
             "), so the memory is not kept");
    return false;
}

StoredState KeptMemory::current() {
    StoredState state = defaultMemory();
    std::string error;
    // Files are replaced whole, so a read without the lock sees one version; only a failure is
    // looked at again under the lock before the file is moved aside.
    const Read result = read(state, error);
    // missing gives the default memory, ok gives what was read.
    if (result != Read::failed)
        return result == Read::ok ? state : defaultMemory();
    // Without the lock, a failed file is left in place and only the default is returned.
    if (!lockFileOpen())
        return defaultMemory();
    const ExclusiveLock lock(lockFile.get());
    readLocked(state);
    return state;
}

StoredState KeptMemory::run(StoredAccess access, const StoredState& own,
                            const std::function<void(StoredState&)>& step) {
    // Plain reads take no lock unless startMemory is still waiting to be written.
    if (access == StoredAccess::read && !startMemory) {
        StoredState state = current();
        step(state);
        return state;
    }
    // Fallback for when the file cannot be used: the step runs on the caller's copy, and the
    // result is returned but not stored.
    const auto unkept = [&] {
        StoredState state = own;
        step(state);
        return state;
    };
    if (!lockFileOpen())
        return unkept();
    const ExclusiveLock lock(lockFile.get());
    if (!lock.held())
        return unkept();

    StoredState kept;
    bool write = false;
    // The first locked access writes startMemory even if the step changes nothing. reset makes
    // every later access read the file instead.
    if (startMemory) {
        kept = *startMemory;
        startMemory.reset();
        write = true;
    } else if (!readLocked(kept)) {
        return unkept();
    }
    StoredState changed = kept;
    step(changed);
    write = write || changed != kept;
    if (write) {
        // Durability::deferred leaves the fsync to deferredSync, which runs sync within SYNC_DELAY
        // of the first pending change.
        if (!writeFileAtomically(memoryPath, formatMemory(changed), Durability::deferred)) {
            warnOnce(memoryPath + ": cannot write the file");
            // The changed state is still returned, though the file keeps its old contents.
            return changed;
        }
        deferredSync.schedule();
    }
    // A commit syncs before returning, even with nothing written, and cancels the timer so the
    // same change is not synced twice.
    if (access == StoredAccess::commit) {
        deferredSync.cancel();
        sync();
    }
    return changed;
}

void KeptMemory::sync() const {
    syncPath(memoryPath.c_str(), 0);
    // The folder is synced after the file so that a changed folder entry reaches the disk as well.
    syncPath(folderOf(memoryPath).c_str(), O_DIRECTORY);
}

// The lock file is opened once and kept open. Its folder is made first because the lock file sits
// beside the memory file, and O_NOFOLLOW refuses a symbolic link at its path.
bool KeptMemory::lockFileOpen() {
    if (lockFile)
        return true;
    if (!makeFolders(folderOf(memoryPath))) {
        warnOnce(memoryPath + ": cannot create its folder: " + std::strerror(errno));
        return false;
    }
    lockFile.reset(::open((memoryPath + ".lock").c_str(),
                          O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0600));
    if (!lockFile)
        warnOnce(memoryPath + ".lock: cannot open the lock file: " + std::strerror(errno));
    return bool(lockFile);
}

// Only the first message is printed; later failures stay silent for the life of the object.
void KeptMemory::warnOnce(const std::string& message) {
    if (!warned)
        warn(message);
    warned = true;
}

} // namespace vdev
