/*
 * Holds back interrupts for as long as a HeldInterrupts lives. On Windows a console control
 * handler counts Ctrl-C and Ctrl-Break in an atomic counter; on POSIX systems SIGINT, SIGTERM and
 * SIGHUP are blocked in the calling thread and later taken with a sigtimedwait that never waits.
 * The tool calls arrived() between slots, names the signal with firstName(), and can end the
 * process with endBySignal() as that signal would have. The destructor undoes the constructor by
 * removing the handler or restoring the saved mask.
 */
#include "Interrupts.h"

#include <csignal>
#include <cstdlib>

#ifdef _WIN32
#include "WindowsApi.h"

#include <atomic>

// The console's Ctrl-C and Ctrl-Break arrive on a thread of their own; the handler only counts
// them, and the tool looks between slots as it does on POSIX systems.
namespace {

// The handler's thread writes this and arrived() reads it on the tool's thread, so it is atomic.
std::atomic<unsigned> consoleInterrupts{0};

BOOL WINAPI countInterrupt(DWORD type) {
    // FALSE hands close, logoff and shutdown events on to the next handler in the chain.
    if (type != CTRL_C_EVENT && type != CTRL_BREAK_EVENT)
        return FALSE;
    ++consoleInterrupts;
    return TRUE;
}

} // namespace

HeldInterrupts::HeldInterrupts() {
    // Reset so that presses from an earlier hold are not counted again.
    consoleInterrupts = 0;
    SetConsoleCtrlHandler(countInterrupt, TRUE);
}

HeldInterrupts::~HeldInterrupts() {
    SetConsoleCtrlHandler(countInterrupt, FALSE);
}

unsigned HeldInterrupts::arrived() {
    // The counter holds the total since construction, so count is replaced rather than added to;
    // Ctrl-Break is also recorded as SIGINT.
    count = consoleInterrupts;
    if (count > 0)
        first = SIGINT;
    return count;
}

std::string HeldInterrupts::firstName() const {
    return first ? "Ctrl-C" : "";
}

void HeldInterrupts::endBySignal() {
    // What a console program ended by Ctrl-C exits with.
    std::_Exit(int(STATUS_CONTROL_C_EXIT));
}
#else
#include <csignal>
#include <pthread.h>
#include <string.h>
#include <time.h>

namespace {

sigset_t interruptSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    return set;
}

// The mask from before the constructor, restored by the destructor; a single variable shared by
// every instance.
sigset_t previousMask;

} // namespace

HeldInterrupts::HeldInterrupts() {
    const sigset_t set = interruptSignals();
    pthread_sigmask(SIG_BLOCK, &set, &previousMask);
}

HeldInterrupts::~HeldInterrupts() {
    pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
}

unsigned HeldInterrupts::arrived() {
    const sigset_t set = interruptSignals();
    const timespec now{0, 0};
    // A zero timeout only polls: each pending signal is taken once, and the call returns -1 when
    // none is left, which ends the loop. Presses of the same signal that are pending together
    // count as one.
    for (int signal; (signal = sigtimedwait(&set, nullptr, &now)) > 0;) {
        if (count++ == 0)
            first = signal;
    }
    return count;
}

std::string HeldInterrupts::firstName() const {
    if (!first)
        return "";
    const char* abbreviation = sigabbrev_np(first);
    // sigabbrev_np gives the name without its "SIG" prefix ("INT"), or null for a number it does
    // not know.
    return abbreviation ? std::string("SIG") + abbreviation : "signal " + std::to_string(first);
}

void HeldInterrupts::endBySignal() {
    const int signal = first ? first : SIGINT;
    // The default action is restored and the signal unblocked, because a signal that is still
    // blocked would only stay pending.
    std::signal(signal, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    std::raise(signal);
    // Reached only if the raised signal did not end the process; 128 plus the number is how shells
    // report a death by signal, so SIGINT gives 130.
    std::_Exit(128 + signal);
}
#endif
