#pragma once

#include <string>

// An exclusive lock on one light, taken by every program that drives it for each command and
// each whole transfer, so that no program reads another's replies (a light's replies go to every
// handle open on it and carry nothing that says whose they are).
//
// Linux: flock on a read-only descriptor of the light's own device node, which every program of
// any user that may open the light can take. Windows: a named mutex whose name comes from the
// lower-cased device path. A light whose path names no file (a simulated light) gets a lock
// file of its own in $XDG_RUNTIME_DIR, else (that folder missing, not writable, or something
// other than a plain file where the lock goes) in the user's private temporary folder
// (UserFolder.h). A light whose lock cannot be made is not driven at all: without it two
// programs would mix their commands.
class LightLock {
public:
    LightLock() = default;
    ~LightLock();
    LightLock(const LightLock&) = delete;
    LightLock& operator=(const LightLock&) = delete;

    // Prepares the lock of the light listed at `devicePath`, letting go of any earlier one. False
    // when it cannot be made anywhere; problem() then names where it was tried and why not.
    bool attach(const std::string& devicePath);
    void detach();
    // The file (or on Windows the mutex) that carries the lock; empty while none is attached.
    const std::string& location() const { return where; }
    // "<path>: <reason>" for each place the last attach tried and could not use, joined by "; ".
    const std::string& problem() const { return why; }

    // Takes the lock if no other holder has it, without waiting. Never without a lock attached.
    bool tryTake();
    void release();
    bool held() const { return isHeld; }

private:
#ifdef _WIN32
    void* mutex = nullptr;
#else
    int fd = -1;
#endif
    std::string where;
    std::string why;
    bool isHeld = false;
};

// The name of a light's Windows mutex: "Local\lumastrand-light-" and the 16 hex digits of the
// 64-bit FNV-1a hash of the path in ASCII lower case.
std::string lightMutexName(const std::string& devicePath);
// The name of a light's lock file when its path is no file: the path with every character other
// than a letter, a digit, '-' and '.' replaced by '_', in "lumastrand-light-<...>.lock".
std::string lightLockFileName(const std::string& devicePath);
