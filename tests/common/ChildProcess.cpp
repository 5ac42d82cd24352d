/*
 * Runs a program as a child process with extra environment variables, gathering standard output
 * through a pipe and standard error through a temporary file, and returns its exit code and
 * elapsed time. One deadline bounds both reading the output and waiting for the child to end, and
 * a child still running at that point is killed. Output is read before waiting, so a child writing
 * more than the pipe holds is not left blocked.
 */
#include "ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

int millisecondsUntil(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    // A deadline already past gives 0, so poll returns at once instead of waiting forever.
    return left.count() > 0 ? int(left.count()) : 0;
}

// Reads until the child closes its standard output or the time is up.
void readUntilClosed(int fd, Clock::time_point deadline, std::string& output) {
    char buffer[256];
    for (;;) {
        pollfd readable{fd, POLLIN, 0};
        const int ready = ::poll(&readable, 1, millisecondsUntil(deadline));
        if (ready < 0 && errno == EINTR)
            continue;
        // A timeout or poll error ends the reading; a read of 0 means every write end has closed.
        if (ready <= 0)
            return;
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0)
            return;
        output.append(buffer, size_t(n));
    }
}

} // namespace

ChildResult runChild(const std::vector<std::string>& arguments,
                     const std::vector<std::string>& environment,
                     std::chrono::milliseconds timeout) {
    const auto start = Clock::now();
    const auto deadline = start + timeout;
    int pipeFds[2];
    // Standard error goes to a file, so only one descriptor has to be polled; the file is read
    // after the child has ended.
    std::FILE* errors = std::tmpfile();
    // Close-on-exec, so that a child started meanwhile from another thread does not keep this
    // child's output open after it ended.
    if (!errors || ::pipe2(pipeFds, O_CLOEXEC) != 0)
        return {};
    // If fork fails, pid is negative: nothing is read or waited for, and exitCode stays -1.
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipeFds[1], STDOUT_FILENO);
        ::dup2(::fileno(errors), STDERR_FILENO);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        // putenv keeps pointers to these strings, which live in the child's copy of memory until
        // execv replaces it.
        for (const std::string& variable : environment)
            ::putenv(const_cast<char*>(variable.c_str()));
        std::vector<char*> argv;
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    ChildResult result;
    if (pid > 0)
        readUntilClosed(pipeFds[0], deadline, result.output);
    ::close(pipeFds[0]);

    // A child that hangs fails its test instead of stalling the run.
    int status = 0;
    // WNOHANG is polled every 2 ms until the deadline.
    bool ended = pid > 0 && ::waitpid(pid, &status, WNOHANG) == pid;
    while (pid > 0 && !ended && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ended = ::waitpid(pid, &status, WNOHANG) == pid;
    }
    // The blocking wait after SIGKILL reaps the child; since ended stays false, exitCode remains
    // -1.
    if (pid > 0 && !ended) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    }
    result.elapsedMs =
        int(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
    // A child ended by a signal fails WIFEXITED and keeps -1.
    if (ended && WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);

    char buffer[256];
    // The child's writes moved the shared file offset to the end, so reading starts from the
    // beginning.
    std::rewind(errors);
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, errors)) > 0;)
        result.errorOutput.append(buffer, n);
    std::fclose(errors);
    return result;
}

std::vector<std::string> preloadedEnvironment(const std::string& library,
                                              const std::filesystem::path& runtime,
                                              const std::filesystem::path& state,
                                              const std::string& memoryFile) {
    // Each entry is a NAME=value string in the form putenv takes.
    return {"LD_PRELOAD=" + library, "XDG_RUNTIME_DIR=" + runtime.string(),
            "XDG_STATE_HOME=" + state.string(), "LUMASTRAND_VDEV_MEMORY=" + memoryFile,
            "ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0"};
}
