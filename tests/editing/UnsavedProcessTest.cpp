// The editor as a process of its own: what it keeps when it ends by Exit, by a signal, or is
// killed after the delay, and what Restore then brings back.
#include "EditorFixture.h"

#include "RestoreDialog.h"
#include "SequenceFile.h"
#include "SequenceText.h"
#include "UnsavedSequences.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <csignal>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Sets up the child editor's environment by copying the parent's variables from this POSIX array,
// which ends at a null pointer.
extern char** environ;

namespace {

using namespace std::chrono_literals;

// Returns the whole file as bytes, or an empty string when it cannot be opened, so a missing file
// never equals non-empty expected text.
std::string readFile(const std::string& path) {
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

// The child editor, its standard output read through a pipe.
class ChildEditor {
public:
    // Starts the child with the folder, mode and delay. Its state folder is moved into the test's
    // folder and Qt runs offscreen. Every other variable of this process passes through, except
    // earlier XDG_STATE_HOME and QT_QPA_PLATFORM entries, so the child sees only the two values
    // set here.
    ChildEditor(const std::string& folder, const std::string& mode, int delayMs) {
        std::vector<std::string> arguments = {LUMASTRAND_UNSAVED_CHILD, folder, mode,
                                              std::to_string(delayMs)};
        std::vector<std::string> environment = {"XDG_STATE_HOME=" + folder + "/state",
                                                "QT_QPA_PLATFORM=offscreen"};
        for (char** variable = environ; *variable; ++variable)
            if (std::string(*variable).rfind("XDG_STATE_HOME=", 0) != 0 &&
                std::string(*variable).rfind("QT_QPA_PLATFORM=", 0) != 0)
                environment.emplace_back(*variable);
        // argv and envp point into the strings held by arguments and environment, so those vectors
        // must not grow or be destroyed before execve.
        std::vector<char*> argv, envp;
        for (std::string& a : arguments)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        for (std::string& e : environment)
            envp.push_back(e.data());
        envp.push_back(nullptr);

        int out[2];
        // If the pipe fails, pid stays -1, which the test's ASSERT_GT catches, and output stays
        // -1, so the destructor closes nothing.
        if (::pipe(out) != 0)
            return;
        pid = ::fork();
        // In the child, standard output becomes the pipe's write end and both original ends are
        // closed. If execve fails, _exit(127) ends the forked copy without running this process's
        // exit handlers.
        if (pid == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            ::close(out[0]);
            ::close(out[1]);
            ::execve(argv[0], argv.data(), envp.data());
            ::_exit(127);
        }
        ::close(out[1]);
        // The parent's write end was closed just before this, so read gives end of file once the
        // child exits, instead of blocking forever.
        output = out[0];
    }
    // A child that wait() did not see end is killed and reaped here, so no process outlives the
    // test.
    ~ChildEditor() {
        if (pid > 0 && !ended) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        if (output >= 0)
            ::close(output);
    }

    // Whether it printed "ready" within the time.
    bool ready() {
        std::string text;
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        // Searches all text read so far, because "ready" may arrive split across reads. Each poll
        // waits only for what is left of the 30 s.
        while (text.find("ready") == std::string::npos) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd p{output, POLLIN, 0};
            // Gives false on timeout, on a poll error, or when poll reports the pipe closed.
            if (left.count() <= 0 || ::poll(&p, 1, int(left.count())) <= 0)
                return false;
            char buffer[64];
            const ssize_t n = ::read(output, buffer, sizeof buffer);
            // A read of zero means the child closed its output without printing "ready", for
            // example after exiting with 127.
            if (n <= 0)
                return false;
            text.append(buffer, size_t(n));
        }
        return true;
    }

    void signal(int number) const { ::kill(pid, number); }

    // Its exit status, or -1 when it did not end within the time (it is killed then).
    int wait() {
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        int status = 0;
        // Polls with WNOHANG every 10 ms. On timeout, ended stays false, so the kill comes from
        // the destructor.
        while (::waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline)
                return -1;
            std::this_thread::sleep_for(10ms);
        }
        ended = true;
        // A death by signal is mapped to 128 plus the signal number. For example, SIGKILL (9)
        // gives 137.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    pid_t pid = -1;

private:
    int output = -1;
    bool ended = false;
};

enum class Ending { exit, exitAfterSave, sigterm, sighup, sigkillAfterDelay };

struct EndingCase {
    const char* name;
    Ending ending;
    // Whether exactly one kept copy is expected after this ending.
    bool kept;
};

std::ostream& operator<<(std::ostream& out, const EndingCase& c) {
    return out << c.name;
}

class UnsavedProcessTest : public EditorTest, public ::testing::WithParamInterface<EndingCase> {
protected:
    std::string path(const std::string& name) const {
        return folder.filePath(QString::fromStdString(name)).toStdString();
    }
    std::vector<UnsavedSequence> kept() const {
        return UnsavedSequences(path("state/lumastrand/unsaved")).list();
    }

    QTemporaryDir folder;
};

TEST_P(UnsavedProcessTest, KeepsUnsavedWorkWhenTheEditorEnds) {
    const EndingCase& c = GetParam();
    ASSERT_TRUE(folder.isValid());
    // The signal and kill cases run in "wait" mode, so nothing but the signal ends the child.
    const char* mode = c.ending == Ending::exit            ? "exit"
                       : c.ending == Ending::exitAfterSave ? "saved"
                                                           : "wait";
    // Short for the kill; else longer than the test, so that only the ending keeps the work.
    const int delayMs = c.ending == Ending::sigkillAfterDelay ? 100 : 600000;
    ChildEditor child(folder.path().toStdString(), mode, delayMs);
    ASSERT_GT(child.pid, 0);
    // Waiting for "ready" keeps the signals below from being sent before the child's event loop is
    // running.
    ASSERT_TRUE(child.ready());

    switch (c.ending) {
    case Ending::exit:
    case Ending::exitAfterSave:
        EXPECT_EQ(child.wait(), 0);
        break;
    case Ending::sigterm:
        child.signal(SIGTERM);
        // SIGTERM and SIGHUP must end the child with status 0, that is, handled as a normal ending
        // and not as death by signal, which would give 128 plus the signal number.
        EXPECT_EQ(child.wait(), 0);
        break;
    case Ending::sighup:
        child.signal(SIGHUP);
        EXPECT_EQ(child.wait(), 0);
        break;
    case Ending::sigkillAfterDelay:
        // Killed as soon as the work is kept; a kill leaves it no time to write anything itself.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !kept().empty(); }, 10000));
        child.signal(SIGKILL);
        EXPECT_EQ(child.wait(), 128 + SIGKILL);
        break;
    }

    // Only ExitAfterSave expects nothing kept, because its work was saved before exiting.
    if (!c.kept) {
        EXPECT_TRUE(kept().empty());
        return;
    }
    const std::vector<UnsavedSequence> entries = kept();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].fileName, path("work"));

    // Restore brings it back byte for byte, with its name.
    form->unsavedFolder = path("state/lumastrand/unsaved");
    // Accepts the first modal window that opens, leaving the list's default choice.
    ModalDriver driver({[](QWidget* window) {
        auto* dialog = qobject_cast<QDialog*>(window);
        ASSERT_TRUE(dialog);
        dialog->accept();
    }});
    form->RestoreUnsaved1Click();
    // Compared with the text the child saved before ending, so the check covers every slot and
    // cell.
    EXPECT_EQ(formatSequence(sequenceTable), readFile(path("expected.lsSeq")));
    EXPECT_EQ(form->fileName, path("work"));
}

const EndingCase ENDINGS[] = {
    {"Exit", Ending::exit, true},
    {"ExitAfterSave", Ending::exitAfterSave, false},
    {"Sigterm", Ending::sigterm, true},
    {"Sighup", Ending::sighup, true},
    {"SigkillAfterTheDelay", Ending::sigkillAfterDelay, true},
};

INSTANTIATE_TEST_SUITE_P(Unsaved, UnsavedProcessTest, ::testing::ValuesIn(ENDINGS),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
