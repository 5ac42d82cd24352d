#pragma once

#include <cerrno>
#include <string_view>
#include <sys/types.h>
#include <unistd.h>

// Writes all of `bytes` from `offset` in the file (its start unless told), going on after short
// writes and signals; false, with errno saying why, when the system writes nothing more. POSIX
// only.
inline bool writeAll(int fd, std::string_view bytes, off_t offset = 0) {
    while (!bytes.empty()) {
        const ssize_t written = ::pwrite(fd, bytes.data(), bytes.size(), offset);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes.remove_prefix(size_t(written));
        offset += written;
    }
    return true;
}
