#include "LightLock.h"

#include <cstdint>
#include <cstdio>

#ifdef _WIN32
#include "WindowsApi.h"
#include <mutex>
#include <set>
#else
#include "UserFolder.h"
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

std::string lightMutexName(const std::string& devicePath) {
    uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char c : devicePath) {
        const char lower = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
        hash = (hash ^ uint8_t(lower)) * 0x100000001b3ULL;
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return std::string("Local\\lumastrand-light-") + hex;
}

std::string lightLockFileName(const std::string& devicePath) {
    std::string name = "lumastrand-light-";
    for (const char c : devicePath) {
        const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                          (c >= '0' && c <= '9') || c == '-' || c == '.';
        name += kept ? c : '_';
    }
    return name + ".lock";
}

LightLock::~LightLock() {
    detach();
}

#ifdef _WIN32

namespace {

// A mutex's owner is a thread, and a thread may take a mutex it owns again: the lights held by
// this process are kept here too, so that two holders in one thread still exclude each other.
std::mutex heldHereMutex;
std::set<std::string> heldHere;

} // namespace

bool LightLock::attach(const std::string& devicePath) {
    detach();
    const std::string name = lightMutexName(devicePath);
    mutex = CreateMutexA(nullptr, FALSE, name.c_str());
    if (!mutex) {
        why = name + ": cannot be made (Windows error " + std::to_string(GetLastError()) + ")";
        return false;
    }
    where = name;
    return true;
}

void LightLock::detach() {
    release();
    if (mutex)
        CloseHandle(mutex);
    mutex = nullptr;
    where.clear();
    why.clear();
}

// A holder that ended without letting go leaves the mutex abandoned: that wait takes it too.
bool LightLock::tryTake() {
    if (isHeld)
        return true;
    if (!mutex)
        return false;
    std::lock_guard guard(heldHereMutex);
    if (heldHere.count(where))
        return false;
    const DWORD result = WaitForSingleObject(mutex, 0);
    isHeld = result == WAIT_OBJECT_0 || result == WAIT_ABANDONED;
    if (isHeld)
        heldHere.insert(where);
    return isHeld;
}

void LightLock::release() {
    if (isHeld && mutex) {
        ReleaseMutex(mutex);
        std::lock_guard guard(heldHereMutex);
        heldHere.erase(where);
    }
    isHeld = false;
}

#else

namespace {

// Opens (making it if need be) the lock file in `folder`; on failure adds why to `problem`.
int openLockFile(const std::string& folder, const std::string& devicePath, std::string& where,
                 std::string& problem) {
    const std::string file = folder + "/" + lightLockFileName(devicePath);
    // O_NOFOLLOW: a link planted where the lock goes must not make us create or lock its target.
    // O_NONBLOCK: a named pipe planted there must not hold the open.
    const int fd =
        ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    const int error = errno;
    std::string reason =
        error == ELOOP ? std::string("is a symbolic link") : std::string(std::strerror(error));
    if (fd >= 0) {
        struct stat info {};
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
            where = file;
            return fd;
        }
        ::close(fd);
        reason = "is not a plain file";
    }
    problem += (problem.empty() ? "" : "; ") + file + ": " + reason;
    return -1;
}

// The runtime folder first; when the lock cannot be made there, the private temporary folder,
// which every program of this user with the same environment falls back to alike.
int openSimulatedLightLock(const std::string& devicePath, std::string& where,
                           std::string& problem) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime == '/') {
        const int fd = openLockFile(runtime, devicePath, where, problem);
        if (fd >= 0)
            return fd;
    } else {
        problem = "XDG_RUNTIME_DIR is not set";
    }
    std::string folderProblem;
    const std::string folder = privateTemporaryFolder(folderProblem);
    if (folder.empty()) {
        problem += "; " + folderProblem;
        return -1;
    }
    const int fd = openLockFile(folder, devicePath, where, problem);
    if (fd >= 0)
        problem.clear();
    return fd;
}

} // namespace

bool LightLock::attach(const std::string& devicePath) {
    detach();
    if (!devicePath.empty() && devicePath[0] == '/') {
        // The device node itself, read-only: the lock only needs a descriptor, and whoever may
        // use the light may open it so.
        fd = ::open(devicePath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd >= 0)
            where = devicePath;
        else
            why = devicePath + ": " + std::strerror(errno);
    } else {
        fd = openSimulatedLightLock(devicePath, where, why);
    }
    return fd >= 0;
}

void LightLock::detach() {
    release();
    if (fd >= 0)
        ::close(fd);
    fd = -1;
    where.clear();
    why.clear();
}

bool LightLock::tryTake() {
    if (isHeld)
        return true;
    if (fd < 0)
        return false;
    int result;
    do
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    isHeld = result == 0;
    return isHeld;
}

void LightLock::release() {
    if (isHeld && fd >= 0)
        ::flock(fd, LOCK_UN);
    isHeld = false;
}

#endif
