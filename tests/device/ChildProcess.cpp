/*
 * Runs a program in a forked child and collects what it leaves: standard output through a pipe the
 * parent reads to its end, standard error in an anonymous temporary file read only after the child
 * has been waited for. The extra variables are added with putenv in the child alone, so the
 * parent's environment is unchanged. The argument vector goes to execv, which does not search
 * PATH, so arguments[0] must be a path to the program.
 */
#include "ChildProcess.h"

#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

ChildResult runChild(const std::vector<std::string>& arguments,
                     const std::vector<std::string>& environment) {
    int pipeFds[2];
    // A file instead of a second pipe means the child cannot block on a full standard-error pipe
    // while the parent is still reading standard output.
    std::FILE* errors = std::tmpfile();
    // The default result has exitCode -1 and no output.
    if (!errors || ::pipe(pipeFds) != 0)
        return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::alarm(60); // outlives exec: a child that hangs fails the test instead of stalling it
        ::dup2(pipeFds[1], STDOUT_FILENO);
        ::dup2(::fileno(errors), STDERR_FILENO);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        // putenv keeps the pointers themselves; the strings stay alive in the child until execv
        // replaces it.
        for (const std::string& variable : environment)
            ::putenv(const_cast<char*>(variable.c_str()));
        std::vector<char*> argv;
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        // execv needs the vector to end with a null pointer.
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    ChildResult result;
    char buffer[256];
    // End of file comes only after every copy of the write end is closed, the parent's just above
    // and the child's at its exit.
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        result.output.append(buffer, size_t(n));
    ::close(pipeFds[0]);
    int status = 0;
    // exitCode stays -1 when fork failed or the child was ended by a signal, the 60-second alarm
    // included.
    if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    // The child's writes moved the shared file offset to the end, so it is rewound before reading.
    std::rewind(errors);
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, errors)) > 0;)
        result.errorOutput.append(buffer, n);
    std::fclose(errors);
    return result;
}
