/*
 * Turns the listed signals into an ordinary quit of the event loop. The constructor opens a
 * non-blocking pipe and installs writeSignal for each signal. The handler writes the signal number
 * into the pipe as one byte, and a socket notifier on the read end calls readPipe from the event
 * loop, which quits. The write end reaches the handler through a file-scope variable, so only one
 * instance works at a time.
 */
#include "QuitOnSignals.h"

#include <QCoreApplication>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The write end, for the handler; one instance at a time.
volatile sig_atomic_t signalPipe = -1;

extern "C" void writeSignal(int number) {
    // errno is restored because the handler may interrupt code that is about to read it.
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(number);
    if (signalPipe >= 0) {
        [[maybe_unused]] const ssize_t written = ::write(signalPipe, &byte, 1);
    }
    errno = saved;
}

} // namespace

QuitOnSignals::QuitOnSignals(std::initializer_list<int> signals, QObject* parent)
    : QObject(parent) {
    if (::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    signalPipe = pipeFds[1];
    notifier = std::make_unique<QSocketNotifier>(pipeFds[0], QSocketNotifier::Read);
    connect(notifier.get(), &QSocketNotifier::activated, this, [this] { readPipe(); });
    struct sigaction action {};
    action.sa_handler = writeSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int number : signals)
        ::sigaction(number, &action, nullptr);
}

QuitOnSignals::~QuitOnSignals() {
    signalPipe = -1;
    notifier.reset();
    for (const int fd : pipeFds)
        if (fd >= 0)
            ::close(fd);
}

void QuitOnSignals::readPipe() {
    unsigned char byte = 0;
    while (::read(pipeFds[0], &byte, 1) == 1)
        signalNumber = byte;
    if (signalNumber != 0)
        QCoreApplication::quit();
}
