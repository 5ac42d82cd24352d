// The tool as a process against the preloaded virtual device: what only a whole process shows
// (closed or full standard output, a file size limit, pipes, signals).
#include "SequenceFile.h"
#include "TableCheck.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using namespace std::chrono_literals;

// A shell line run with the tool as "$T", the preloaded device and this test's own runtime and
// state folders; its standard error goes to a file that can be watched while it runs.
class ToolProcess {
public:
    ToolProcess(const fs::path& folder, const std::string& shellLine,
                const std::vector<std::string>& extraEnvironment = {})
        : errPath(folder / "err"), outPath(folder / "out") {
        std::vector<std::string> environment{
            "T=" LUMASTRANDCTL,
            "LD_PRELOAD=" VIRTUAL_DEVICE_LIBRARY,
            "XDG_RUNTIME_DIR=" + (folder / "runtime").string(),
            "XDG_STATE_HOME=" + (folder / "state").string(),
            "LUMASTRAND_VDEV_LOG=" + (folder / "requests").string(),
            "PATH=/usr/bin:/bin",
            "ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0",
        };
        environment.insert(environment.end(), extraEnvironment.begin(), extraEnvironment.end());
        fs::create_directories(folder / "runtime");
        fs::permissions(folder / "runtime", fs::perms::owner_all, fs::perm_options::replace);
        pid = fork();
        if (pid == 0) {
            const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(out, STDOUT_FILENO);
            dup2(err, STDERR_FILENO);
            std::vector<char*> envp;
            for (std::string& variable : environment)
                envp.push_back(variable.data());
            envp.push_back(nullptr);
            // "exec" where the line is one command, so that signals reach the tool itself.
            execle("/bin/sh", "sh", "-c", shellLine.c_str(), nullptr, envp.data());
            _exit(127);
        }
    }

    // The wait status, or -1 when it did not end within the time.
    int wait(std::chrono::milliseconds limit = 20s) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        int status = 0;
        while (waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                return -1;
            }
            std::this_thread::sleep_for(5ms);
        }
        return status;
    }

    std::string errorOutput() const { return readBytes(errPath); }
    std::string output() const { return readBytes(outPath); }

    pid_t pid = -1;

private:
    fs::path errPath;
    fs::path outPath;
};

class CtlProcess : public TempFolderTest {
protected:
    // Runs to the end; the exit code, or 128 + the signal that ended it.
    int run(const std::string& shellLine, const std::vector<std::string>& environment = {}) {
        ToolProcess tool(folder, shellLine, environment);
        const int status = tool.wait();
        err = tool.errorOutput();
        out = tool.output();
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    // The requests the light got, one line each.
    size_t requestsSent() const {
        std::ifstream log(folder / "requests");
        size_t count = 0;
        for (std::string line; std::getline(log, line);)
            count += line.rfind('>', 0) == 0;
        return count;
    }

    // Waits until `text` appears in what the tool wrote on standard error, or the time is up.
    bool waitForMessage(const ToolProcess& tool, const std::string& text) {
        for (int tries = 0; tries < 2000; ++tries) {
            if (tool.errorOutput().find(text) != std::string::npos)
                return true;
            std::this_thread::sleep_for(5ms);
        }
        return false;
    }

    bool waitForRequests(size_t count) {
        for (int tries = 0; tries < 2000 && requestsSent() < count; ++tries)
            std::this_thread::sleep_for(5ms);
        return requestsSent() >= count;
    }

    std::string savedFile() {
        const std::string path = pathOf("sequence.lsSeq");
        EXPECT_TRUE(saveSequence(path, distinctSlotsTable(33)));
        return path;
    }

    std::string err, out;
};

struct ProcessFaultCase {
    const char* name;
    std::string shellLine; // {dir}: the test's folder
    int status;
    std::string message; // part of standard error
    size_t requests;     // what reached the light
};

void PrintTo(const ProcessFaultCase& c, std::ostream* os) {
    *os << c.name;
}

class CtlProcessFault : public CtlProcess, public testing::WithParamInterface<ProcessFaultCase> {};

// Each row was a fault of the tool's first version.
TEST_P(CtlProcessFault, IsCaught) {
    const auto inFolder = [this](std::string text) {
        for (size_t at; (at = text.find("{dir}")) != std::string::npos;)
            text.replace(at, 5, folder.string());
        return text;
    };
    EXPECT_EQ(run(inFolder(GetParam().shellLine)), GetParam().status) << err;
    EXPECT_NE(err.find(inFolder(GetParam().message)), std::string::npos) << err;
    EXPECT_EQ(requestsSent(), GetParam().requests);
}

INSTANTIATE_TEST_SUITE_P(
    Ctl, CtlProcessFault,
    testing::Values(
        // was: exit 0
        ProcessFaultCase{"slotToAFullDevice", "exec $T slot 3 >/dev/full", 5,
                         "standard output: cannot be written: No space left on device", 1},
        // was: the sequence text went into the light's connection, which took descriptor 1.
        // Without the preloaded device, whose files open before the tool starts and would take
        // descriptor 1 first: the tool refuses before it looks for a light.
        ProcessFaultCase{"downloadToAClosedOutput", "unset LD_PRELOAD; exec $T download - >&-", 5,
                         "standard output: cannot be written: standard output was closed", 0},
        ProcessFaultCase{"versionToAClosedOutput", "unset LD_PRELOAD; exec $T --version >&-", 5,
                         "standard output was closed", 0},
        // was: the light was stopped and read, then the file failed. The file size limit stands
        // for a full disk; messages pass through a pipe, which it does not limit.
        ProcessFaultCase{"downloadOntoAFullDisk",
                         "m=$( (trap '' XFSZ; ulimit -f 0; exec $T download {dir}/b.lsSeq) 2>&1 );"
                         " s=$?; echo \"$m\" >&2; exit $s",
                         5, "{dir}/b.lsSeq: cannot be written: File too large", 0},
        // was: a pipe was not read
        ProcessFaultCase{"uploadFromAPipeOfNothing", "true | exec $T upload -", 5,
                         "standard input: line 1: the file is empty", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A folder the user may not write fails before the light is looked for (root may write anywhere,
// so an ordinary user tries it). Without the preloaded device, as the first version of the tool
// went on to look for a light and said it found none.
TEST_F(CtlProcess, AFolderTheUserMayNotWriteFailsBeforeTheLight) {
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to become an ordinary user";
    fs::create_directories(folder / "locked");
    fs::permissions(folder, fs::perms::owner_all | fs::perms::others_exec,
                    fs::perm_options::replace);
    EXPECT_EQ(run("unset LD_PRELOAD; exec setpriv --reuid=65534 --regid=65534 --clear-groups $T "
                  "download " +
                  pathOf("locked/backup.lsSeq")),
              5)
        << err;
    EXPECT_NE(err.find(pathOf("locked/backup.lsSeq") + ": cannot be written: Permission denied"),
              std::string::npos)
        << err;
}

TEST_F(CtlProcess, UploadReadsAPipe) {
    const std::string file = savedFile();
    ASSERT_EQ(run("cat '" + file + "' | $T upload - && exec $T download -"), 0) << err;
    EXPECT_EQ(out, readBytes(file));
}

// One Ctrl-C: the upload goes on to its end, the tool says so and ends by the signal, as a
// shell loop around it expects.
TEST_F(CtlProcess, AnUploadInterruptedOnceCompletesAndEndsByTheSignal) {
    const std::string file = savedFile();
    ToolProcess tool(folder, "exec $T upload --no-backup " + file,
                     {"LUMASTRAND_VDEV_LATENCY_MS=15"});
    ASSERT_TRUE(waitForRequests(10));
    kill(tool.pid, SIGINT);
    const int status = tool.wait();
    ASSERT_TRUE(WIFSIGNALED(status)) << tool.errorOutput();
    EXPECT_EQ(WTERMSIG(status), SIGINT);
    EXPECT_NE(tool.errorOutput().find("SIGINT: the upload was completed first"), std::string::npos)
        << tool.errorOutput();
    ASSERT_EQ(run("exec $T download -"), 0) << err;
    EXPECT_EQ(out, readBytes(file)) << "the light holds the whole file";
}

// A second one stops after the slot in flight, and the tool says what the light holds.
TEST_F(CtlProcess, AnUploadInterruptedTwiceSaysWhatTheLightHolds) {
    const std::string file = savedFile();
    ToolProcess tool(folder, "exec $T upload --no-backup " + file,
                     {"LUMASTRAND_VDEV_LATENCY_MS=15"});
    ASSERT_TRUE(waitForRequests(10));
    kill(tool.pid, SIGTERM);
    ASSERT_TRUE(waitForMessage(tool, "completing the upload first")) << tool.errorOutput();
    kill(tool.pid, SIGINT);
    const int status = tool.wait();
    ASSERT_TRUE(WIFSIGNALED(status)) << tool.errorOutput();
    EXPECT_EQ(WTERMSIG(status), SIGTERM) << "ended by the first signal";
    const std::string message = tool.errorOutput();
    const std::string start = "SIGTERM: upload stopped; slots 0..";
    const size_t at = message.find(start);
    ASSERT_NE(at, std::string::npos) << message;
    EXPECT_NE(message.find(" of " + file +
                               " written, the rest as before; stopped; active count unchanged\n",
                           at),
              std::string::npos)
        << message;
    const size_t written = std::stoul(message.substr(at + start.size())) + 1;
    EXPECT_LT(written, 76u);
    EXPECT_EQ(requestsSent(), 1 + written) << "stop and the slots written; no count, no play";
}

// Ctrl-C during a download: nothing is written, an existing file stays as it was.
TEST_F(CtlProcess, AnInterruptedDownloadWritesNothing) {
    writeBytes(folder / "kept.lsSeq", "kept");
    ToolProcess tool(folder, "exec $T download --force " + pathOf("kept.lsSeq"),
                     {"LUMASTRAND_VDEV_LATENCY_MS=15"});
    ASSERT_TRUE(waitForRequests(10));
    kill(tool.pid, SIGHUP);
    const int status = tool.wait();
    ASSERT_TRUE(WIFSIGNALED(status)) << tool.errorOutput();
    EXPECT_EQ(WTERMSIG(status), SIGHUP);
    EXPECT_NE(tool.errorOutput().find(
                  "was not written; the light is left stopped ('lumastrandctl play --device "),
              std::string::npos)
        << tool.errorOutput();
    EXPECT_EQ(readBytes(folder / "kept.lsSeq"), "kept");
    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(folder))
        files += entry.path().filename().string().find("kept") != std::string::npos;
    EXPECT_EQ(files, 1u) << "no temporary file is left";
}

} // namespace
