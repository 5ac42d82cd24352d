/*
 * Makes sure the three standard descriptors exist, and writes standard output straight to
 * descriptor 1 through a buffered streambuf. On POSIX, each closed descriptor is opened on
 * /dev/null; on Windows that step does nothing. StandardOutputBuffer gathers bytes in its buffer,
 * and overflow, sync and xsputn all send them out through writeAll. writeAll loops over partial
 * writes and keeps the system's reason for the first one that fails. After that failure, every
 * later write fails too.
 */
#include "StandardDescriptors.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#ifdef _WIN32
#include <io.h>

// A console program on Windows gets its handles from its parent; one that is missing makes the
// C runtime's descriptor invalid, and writes to it fail, which is reported as any failed write.
ClosedDescriptors reopenClosedStandardDescriptors() {
    return {};
}

namespace {
long long writeSome(const char* data, size_t size) {
    return _write(1, data, unsigned(size));
}
} // namespace
#else
#include <fcntl.h>
#include <unistd.h>

namespace {

bool isClosed(int fd) {
    // F_GETFD fails with EBADF only when the number is not open.
    return fcntl(fd, F_GETFD) == -1 && errno == EBADF;
}

// open() takes the lowest free number, which is `fd` itself when the ones below it are open.
bool reopenOnNullDevice(int fd) {
    if (!isClosed(fd))
        return false;
    const int opened = open("/dev/null", O_RDWR);
    // If lower numbers were closed too, open returns a lower number, and dup2 moves it onto `fd`.
    if (opened >= 0 && opened != fd) {
        dup2(opened, fd);
        close(opened);
    }
    return true;
}

long long writeSome(const char* data, size_t size) {
    return ::write(STDOUT_FILENO, data, size);
}

} // namespace

ClosedDescriptors reopenClosedStandardDescriptors() {
    ClosedDescriptors closed;
    // The order 0, 1, 2 matters: each lower descriptor is already open, so open() takes exactly
    // the next one.
    closed.input = reopenOnNullDevice(STDIN_FILENO);
    closed.output = reopenOnNullDevice(STDOUT_FILENO);
    closed.error = reopenOnNullDevice(STDERR_FILENO);
    return closed;
}
#endif

// When `closed` is set, the first write of any bytes fails with "standard output was closed".
StandardOutputBuffer::StandardOutputBuffer(bool closed) : closed(closed) {
    setp(buffer, buffer + sizeof buffer);
}

StandardOutputBuffer::~StandardOutputBuffer() {
    flushBuffer();
}

bool StandardOutputBuffer::writeAll(const char* data, size_t size) {
    // Once a write has failed, every later write is refused, so failureText keeps the first
    // reason.
    if (!failureText.empty())
        return false;
    if (closed && size > 0) {
        failureText = "standard output was closed";
        return false;
    }
    while (size > 0) {
        const long long written = writeSome(data, size);
        // A write cut short by a signal is retried.
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            // A write that returns 0 counts as a failure, since looping on it could go on forever.
            failureText = written < 0 ? std::generic_category().message(errno) : "nothing written";
            return false;
        }
        data += written;
        size -= size_t(written);
    }
    return true;
}

bool StandardOutputBuffer::flushBuffer() {
    const size_t pending = size_t(pptr() - pbase());
    // The buffer is emptied before the write, so pending bytes are dropped even when the write
    // fails.
    setp(buffer, buffer + sizeof buffer);
    return writeAll(buffer, pending);
}

StandardOutputBuffer::int_type StandardOutputBuffer::overflow(int_type c) {
    if (!flushBuffer())
        return traits_type::eof();
    // After the flush, `c` goes into the emptied buffer; EOF only flushes.
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

int StandardOutputBuffer::sync() {
    return flushBuffer() ? 0 : -1;
}

std::streamsize StandardOutputBuffer::xsputn(const char* data, std::streamsize size) {
    // Data that fits is copied into the buffer. Otherwise the pending bytes go out first and the
    // data is then written directly, which keeps the order. A return of 0 makes the ostream fail.
    if (size_t(size) <= size_t(epptr() - pptr())) {
        std::memcpy(pptr(), data, size_t(size));
        pbump(int(size));
        return size;
    }
    if (!flushBuffer() || !writeAll(data, size_t(size)))
        return 0;
    return size;
}
