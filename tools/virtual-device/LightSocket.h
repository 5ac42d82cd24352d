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
};

// The folder of the socket: $XDG_RUNTIME_DIR, else a folder of the user's own in the temporary
// folder, made with mode 0700. Empty, with `error` set, when that folder belongs to someone else
// or others may enter it.
std::string lightSocketFolder(std::string& error);
// lightSocketFolder()/lumastrand-light.sock, or empty with `error` set.
std::string lightSocketPath(std::string& error);

// A connected, close-on-exec socket to the light at `path`, or -1 when none listens there.
int connectToLight(const std::string& path);

} // namespace vdev
