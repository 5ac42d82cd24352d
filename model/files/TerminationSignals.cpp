/*
 * Turns SIGTERM and SIGHUP into a byte on a pipe whose read end an event loop can watch; Windows
 * gets -1.
 */
#include "TerminationSignals.h"

#ifdef _WIN32

int terminationSignalDescriptor() {
    return -1;
}

#else

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

int signalPipe[2] = {-1, -1};

// Only what is safe in a signal handler: one write, errno kept.
void onTerminationSignal(int) {
    const int savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
    errno = savedErrno;
}

int installHandlers() {
    if (::pipe(signalPipe) != 0)
        return -1;
    // Non-blocking ends keep the handler from stalling on a full pipe and let a reader drain it.
    for (const int end : signalPipe) {
        ::fcntl(end, F_SETFD, FD_CLOEXEC);
        ::fcntl(end, F_SETFL, O_NONBLOCK);
    }
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGHUP, &action, nullptr);
    return signalPipe[0];
}

} // namespace

int terminationSignalDescriptor() {
    // The static installs the handlers once, on the first call, and every caller gets the same
    // read end.
    static const int descriptor = installHandlers();
    return descriptor;
}

#endif
