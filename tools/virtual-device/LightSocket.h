#pragma once

#include <cstdint>
#include <string>

// The local socket between a virtual light and the editors that use it: a Unix SOCK_SEQPACKET
// socket, one message per report or answer.
namespace vdev {

// Message kinds, the first byte of every message.
enum LightMessage : uint8_t {
    MSG_PLUGGED = 'P', // editor -> light: is it plugged in?  light -> editor: 'P', 0 or 1
    MSG_OPEN = 'O',    // editor -> light: open a handle.     light -> editor: 'O', int32 errno
    MSG_WRITE = 'W',   // editor -> light: 'W', the bytes hid_write got (report ID first)
    MSG_WRITTEN = 'A', // light -> editor: 'A', int32 result, int32 errno, error text (wchar_t)
    MSG_INPUT = 'I',   // light -> editor: 'I', one input report
    MSG_TAKEN = 'R',   // editor -> light: 'R', uint32 input reports taken off the socket since
                       // the last 'R' (read, or dropped because the editor's queue was full)
};

// Input reports a handle holds unread at most, counting those still in the socket, as hidraw
// buffers at most 64 per open handle; newer ones are dropped while that many wait.
constexpr int UNREAD_REPORT_LIMIT = 64;

// The folder of the socket: userRuntimeFolder (device/UserFolder.h); empty, with `error` saying
// why, when that is a private folder that cannot be trusted.
std::string lightSocketFolder(std::string& error);
// lightSocketFolder()/lumastrand-light.sock, or empty with `error` set.
std::string lightSocketPath(std::string& error);
// The lock file that a running light holds, beside its socket.
std::string lightLockPath(const std::string& socketPath);

enum class Reach {
    connected,
    absent,       // no socket file, or nobody listens on it: no light runs
    unresponsive, // a light is there but took no connection in time, or it may not be used
};

struct LightLink {
    int fd = -1; // non-blocking and close-on-exec; -1 unless connected
    Reach reach = Reach::absent;
};

// Connects to the light at `path`, waiting at most `timeoutMs` for a light whose queue of
// waiting connections is full.
LightLink connectToLight(const std::string& path, int timeoutMs);

} // namespace vdev
