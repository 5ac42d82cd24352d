#include "LightSocket.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace vdev {

std::string lightSocketFolder(std::string& error) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime == '/')
        return runtime;

    const char* temporary = std::getenv("TMPDIR");
    const std::string folder = std::string(temporary && *temporary == '/' ? temporary : "/tmp") +
                               "/lumastrand-" + std::to_string(::getuid());
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        error = folder + ": " + std::strerror(errno);
        return {};
    }
    // Someone else may have made it first, to catch or redirect what is sent to the light.
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0) {
        error = folder + ": " + std::strerror(errno);
        return {};
    }
    if (S_ISLNK(info.st_mode)) {
        error = folder + ": is a symbolic link, not a folder";
        return {};
    }
    if (!S_ISDIR(info.st_mode)) {
        error = folder + ": not a folder";
        return {};
    }
    if (info.st_uid != ::getuid()) {
        error = folder + ": belongs to another user (uid " + std::to_string(info.st_uid) + ")";
        return {};
    }
    if ((info.st_mode & 0777) != 0700) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", unsigned(info.st_mode & 0777));
        error = folder + ": has mode " + mode + "; it must be 0700";
        return {};
    }
    return folder;
}

std::string lightSocketPath(std::string& error) {
    const std::string folder = lightSocketFolder(error);
    return folder.empty() ? folder : folder + "/lumastrand-light.sock";
}

std::string lightLockPath(const std::string& socketPath) {
    return socketPath + ".lock";
}

LightLink connectToLight(const std::string& path, int timeoutMs) {
    sockaddr_un address{};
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
        if (error == EAGAIN && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            continue;
        }
        ::close(fd);
        const bool absent = error == ENOENT || error == ENOTDIR || error == ECONNREFUSED;
        return {-1, absent ? Reach::absent : Reach::unresponsive};
    }
    return {fd, Reach::connected};
}

} // namespace vdev
