/*
 * Implements the helpers for running the editor against the light. A scoped environment variable
 * restores its previous state when it goes. A wait runs the event loop until a condition holds.
 * The light program can run forked into a child, with its runtime and state folders under the test
 * folder. It can also run in this process, with the socket served on its own thread and connected
 * to its window by signals. The editor fixture forwards the device to the light once per suite and
 * rebuilds the main window for each test.
 */
#include "LightFixtures.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "ClockSinceStart.h"
#include "HidTransport.h"
#include "LightForwarding.h"
#include "LightSocket.h"
#include "Sequencetable.h"

namespace fs = std::filesystem;

// The old value is copied into a string before setenv, which may replace the storage getenv
// returned.
ScopedVariable::ScopedVariable(const char* variable, const std::string& value)
    : name(variable), hadValue(std::getenv(variable) != nullptr) {
    if (hadValue)
        previous = std::getenv(variable);
    ::setenv(variable, value.c_str(), 1);
}

ScopedVariable::~ScopedVariable() {
    if (hadValue)
        ::setenv(name.c_str(), previous.c_str(), 1);
    else
        ::unsetenv(name.c_str());
}

// Events are handled in slices of at most 10 ms. `done` is checked once more after the deadline,
// so a condition met at the last moment still counts.
bool waitFor(const std::function<bool()>& done, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!done() && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

LightProcess::LightProcess(const fs::path& lightFolder, std::vector<std::string> environment,
                           int fileLimit)
    : folder(lightFolder) {
    fs::create_directories(folder / "runtime");
    // Owner-only permissions, as the XDG runtime directory requires.
    fs::permissions(folder / "runtime", fs::perms::owner_all, fs::perm_options::replace);
    // The later of two settings of a variable wins.
    environment.insert(environment.begin(),
                       {"XDG_RUNTIME_DIR=" + (folder / "runtime").string(),
                        "XDG_STATE_HOME=" + (folder / "state").string(),
                        "QT_QPA_PLATFORM=offscreen", "LUMASTRAND_VDEV_MEMORY="});
    const std::string errorFile = (folder / "light-stderr.txt").string();
    // In the child, putenv points into this process's copy of `environment`, which stays alive
    // until execl. The exit codes 126, 125 and 127 mark a failed stderr redirect, a failed file
    // limit and a failed exec. If fork fails, pid is negative and the destructor does nothing.
    pid = ::fork();
    if (pid == 0) {
        for (std::string& variable : environment)
            ::putenv(variable.data());
        // The child's error output goes to the file that errorOutput reads.
        if (!std::freopen(errorFile.c_str(), "a", stderr))
            ::_exit(126);
        const rlimit files{rlim_t(fileLimit), rlim_t(fileLimit)};
        if (fileLimit > 0 && ::setrlimit(RLIMIT_NOFILE, &files) != 0)
            ::_exit(125);
        const char* program = LIGHT_PROGRAM;
        ::execl(program, program, static_cast<char*>(nullptr));
        ::_exit(127);
    }
}

LightProcess::~LightProcess() {
    if (pid <= 0)
        return;
    ::kill(pid, SIGTERM);
    // The process gets up to 200 × 10 ms, about 2 s, to end after SIGTERM. It is then killed and
    // reaped with a blocking wait.
    for (int i = 0; i < 200; ++i) {
        if (::waitpid(pid, nullptr, WNOHANG) == pid)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

void LightProcess::signal(int number) {
    if (pid > 0)
        ::kill(pid, number);
}

bool LightProcess::waitUntilListening() {
    // Up to 1000 attempts 10 ms apart, each on a new connection. A child that has already exited
    // is reaped, and pid becomes −1 so that nothing signals it later.
    for (int i = 0; i < 1000; ++i) {
        // Answering, not only listening: its event loop runs.
        if (RawClient(socketPath().string()).answers())
            return true;
        if (::waitpid(pid, nullptr, WNOHANG) == pid) {
            pid = -1;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

int LightProcess::waitForExit(int timeoutMs) {
    // Polls every 10 ms. An exit by signal gives −1, as does a timeout or an already reaped child.
    for (int waited = 0;; waited += 10) {
        int status = 0;
        if (pid > 0 && ::waitpid(pid, &status, WNOHANG) == pid) {
            pid = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        if (waited >= timeoutMs)
            return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

fs::path LightProcess::socketPath() const {
    return folder / "runtime/lumastrand-light.sock";
}

fs::path LightProcess::memoryFile() const {
    return folder / "state/lumastrand/memory.txt";
}

std::string LightProcess::errorOutput() const {
    std::ifstream in(folder / "light-stderr.txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The members are built in their declared order, so `device` exists before `served` uses it, and
// `listening` is read from the server that was already started.
ThreadedLight::ThreadedLight(const std::string& socketPath)
    : served(device, socketPath),
      window(std::make_unique<LightWindow>(device, millisecondsSinceStart)),
      listening(served.listening()) {
    // Handled requests reach the window, and the window's plugged checkbox changes the server's
    // plugged state.
    QObject::connect(served.server(), &LightServer::requestHandled, window.get(),
                     &LightWindow::requestHandled);
    QObject::connect(window.get(), &LightWindow::pluggedChanged, served.server(),
                     &LightServer::setPlugged);
}

// Forwarding is switched on once, for every test in the suite.
void EditorOnLight::SetUpTestSuite() {
    vdev::forwardToLight();
}

void EditorOnLight::SetUp() {
    std::filesystem::create_directories(folder.path() / "runtime");
    // The shared table is reset so that no test sees another test's sequence.
    sequenceTable = SequenceTable();
    form = std::make_unique<TForm1>();
    Form1 = form.get();
    form->show();
    QApplication::processEvents();
}

void EditorOnLight::TearDown() {
    // The global pointer is cleared before the window it points to is destroyed.
    Form1 = nullptr;
    form.reset();
}
