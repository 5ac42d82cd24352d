/*
 * Builds the socket path inside the user's runtime folder and the lock path beside it, then
 * connects to the light as a non-blocking SOCK_SEQPACKET client. connectToLight sorts each outcome
 * into a Reach: an empty or too long path, a missing file or a refused connection mean no light
 * runs; a socket that cannot be made, or a full queue of waiting connections past the deadline,
 * mean unresponsive.
 */
#include "LightSocket.h"

#include "UserFolder.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace vdev {

std::string lightSocketFolder(std::string& error) {
    return userRuntimeFolder(error);
}

std::string lightSocketPath(std::string& error) {
    const std::string folder = lightSocketFolder(error);
    // An empty folder is passed on as the empty path, so the error set by lightSocketFolder
    // reaches the caller.
    return folder.empty() ? folder : folder + "/lumastrand-light.sock";
}

std::string lightLockPath(const std::string& socketPath) {
    return socketPath + ".lock";
}

LightLink connectToLight(const std::string& path, int timeoutMs) {
    sockaddr_un address{};
    // sun_path must hold the path and its terminating NUL, so a path exactly as long as sun_path
    // is refused.
    if (path.empty() || path.size() >= sizeof address.sun_path)
        return {-1, Reach::absent};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return {-1, Reach::unresponsive};
    // A Unix socket connects at once while the light's queue of waiting connections has room,
    // and fails with EAGAIN while it is full (a light that stopped accepting).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        const int error = errno;
        if (error == EINTR)
            continue;
        // Retries every 2 ms until the deadline, then falls through and reports the light as
        // unresponsive.
        if (error == EAGAIN && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            continue;
        }
        ::close(fd);
        // ECONNREFUSED means a socket file with nobody listening on it, which counts as no light
        // at all.
        const bool absent = error == ENOENT || error == ENOTDIR || error == ECONNREFUSED;
        return {-1, absent ? Reach::absent : Reach::unresponsive};
    }
    return {fd, Reach::connected};
}

} // namespace vdev
