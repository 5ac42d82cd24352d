#include "LightLock.h"

#include <cstdint>
#include <cstdio>

#ifdef _WIN32
#include "WindowsApi.h"
#include <mutex>
#include <set>
#else
#include <cerrno>
#include <cstdlib>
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
    name = lightMutexName(devicePath);
    mutex = CreateMutexA(nullptr, FALSE, name.c_str());
    return mutex != nullptr;
}

void LightLock::detach() {
    release();
    if (mutex)
        CloseHandle(mutex);
    mutex = nullptr;
}

bool LightLock::attached() const {
    return mutex != nullptr;
}

// A holder that ended without letting go leaves the mutex abandoned: that wait takes it too.
bool LightLock::tryTake() {
    if (isHeld || !mutex)
        return true;
    std::lock_guard guard(heldHereMutex);
    if (heldHere.count(name))
        return false;
    const DWORD result = WaitForSingleObject(mutex, 0);
    isHeld = result == WAIT_OBJECT_0 || result == WAIT_ABANDONED;
    if (isHeld)
        heldHere.insert(name);
    return isHeld;
}

void LightLock::release() {
    if (isHeld && mutex) {
        ReleaseMutex(mutex);
        std::lock_guard guard(heldHereMutex);
        heldHere.erase(name);
    }
    isHeld = false;
}

#else

namespace {

// $XDG_RUNTIME_DIR, else a folder of the user's own in /tmp; empty when that is not a folder of
// the user's own with no access for others.
std::string runtimeFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime == '/')
        return runtime;
    const std::string folder = "/tmp/lumastrand-" + std::to_string(::getuid());
    ::mkdir(folder.c_str(), 0700);
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != ::getuid() || (info.st_mode & 0077) != 0)
        return {};
    return folder;
}

int openLockOf(const std::string& devicePath) {
    // The device node itself, read-only: the lock only needs a descriptor, and whoever may use
    // the light may open it so.
    if (!devicePath.empty() && devicePath[0] == '/')
        return ::open(devicePath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    const std::string folder = runtimeFolder();
    if (folder.empty())
        return -1;
    const std::string file = folder + "/" + lightLockFileName(devicePath);
    return ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
}

} // namespace

bool LightLock::attach(const std::string& devicePath) {
    detach();
    fd = openLockOf(devicePath);
    return fd >= 0;
}

void LightLock::detach() {
    release();
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

bool LightLock::attached() const {
    return fd >= 0;
}

bool LightLock::tryTake() {
    if (isHeld || fd < 0)
        return true;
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
