// lumastrandctl's cost: as a whole process against the preloaded virtual device (start-up, and
// start to exit), and its own work per command in-process against the static virtual device.
#include <benchmark/benchmark.h>

#include "HidTransport.h"
#include "SequenceFile.h"
#include "Tool.h"
#include "VirtualDevice.h"

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int UPLOAD_COMMANDS = 79; // stop, 76 slot writes, the count, play

fs::path makeFolder(const char* prefix) {
    std::string pattern = (fs::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    return ::mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
}

// A sequence file with every slot used, written once.
const std::string& sequenceFile() {
    static const std::string path = [] {
        const fs::path folder = makeFolder("lumastrand-ctl-bench-data");
        SequenceTable table;
        for (unsigned slot = 0; slot < SLOT_COUNT; ++slot)
            for (unsigned led = 0; led < CELL_COUNT; ++led)
                table.setColor(slot, led, uint8_t(slot % 16), uint8_t(led), uint8_t(15 - led));
        table.setActiveSlots(76);
        const std::string file = (folder / "bench.lsSeq").string();
        saveSequence(file, table);
        return file;
    }();
    return path;
}

struct ProcessTimes {
    double firstReport = 0; // seconds from the spawn until the first request reached the device
    double wholeRun = 0;    // seconds from the spawn until the process was reaped
    bool ok = false;
};

// Runs the tool with the preloaded virtual device in fresh runtime and state folders. The
// device's request log is a FIFO read here, so the first request's arrival is seen as it happens.
ProcessTimes runPreloaded(const std::vector<std::string>& arguments, bool sendsReports = true) {
    ProcessTimes times;
    const fs::path folder = makeFolder("lumastrand-ctl-bench");
    fs::create_directories(folder / "runtime");
    fs::permissions(folder / "runtime", fs::perms::owner_all, fs::perm_options::replace);
    const std::string fifo = (folder / "log").string();
    ::mkfifo(fifo.c_str(), 0600);
    const int logFd = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);

    std::vector<std::string> environment{
        "LD_PRELOAD=" VIRTUAL_DEVICE_LIBRARY,
        "XDG_RUNTIME_DIR=" + (folder / "runtime").string(),
        "XDG_STATE_HOME=" + (folder / "state").string(),
        "LUMASTRAND_VDEV_LOG=" + fifo,
        "PATH=/usr/bin:/bin",
    };
    std::vector<char*> envp;
    for (std::string& variable : environment)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    std::vector<std::string> command{LUMASTRANDCTL, "--quiet"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : command)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const Clock::time_point start = Clock::now();
    pid_t pid = -1;
    const bool spawned =
        ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);

    bool seen = false;
    char buffer[4096];
    int status = 0;
    // The log is drained as it comes (a full FIFO would stall the tool); the pidfd tells the
    // exit at once.
    const int exitFd = spawned ? int(::syscall(SYS_pidfd_open, pid, 0)) : -1;
    while (spawned) {
        pollfd wait[2] = {{logFd, POLLIN, 0}, {exitFd, POLLIN, 0}};
        ::poll(wait, 2, exitFd < 0 ? 1 : 100);
        const ssize_t n = ::read(logFd, buffer, sizeof buffer);
        if (n > 0 && !seen) {
            times.firstReport = std::chrono::duration<double>(Clock::now() - start).count();
            seen = true;
        }
        if (::waitpid(pid, &status, WNOHANG) == pid)
            break;
    }
    times.wholeRun = std::chrono::duration<double>(Clock::now() - start).count();
    times.ok = spawned && seen == sendsReports && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    ::close(logFd);
    if (exitFd >= 0)
        ::close(exitFd);
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return times;
}

void processBenchmark(benchmark::State& state, const std::vector<std::string>& arguments) {
    double firstReports = 0;
    for (auto _ : state) {
        const ProcessTimes times = runPreloaded(arguments);
        if (!times.ok) {
            state.SkipWithError("the tool failed against the preloaded device");
            return;
        }
        state.SetIterationTime(times.wholeRun);
        firstReports += times.firstReport;
    }
    // Seconds from the spawn to the first report, averaged (goal: under 10 ms).
    state.counters["to_first_report"] =
        benchmark::Counter(firstReports / double(state.iterations()));
}

// The floor under both: starting the program with the preloaded library, sending nothing.
void BM_VersionProcess(benchmark::State& state) {
    for (auto _ : state) {
        const ProcessTimes times = runPreloaded({"--version"}, false);
        if (!times.ok) {
            state.SkipWithError("the tool failed against the preloaded device");
            return;
        }
        state.SetIterationTime(times.wholeRun);
    }
}
BENCHMARK(BM_VersionProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_StatusProcess(benchmark::State& state) {
    processBenchmark(state, {"status"});
}
BENCHMARK(BM_StatusProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_UploadProcess(benchmark::State& state) {
    processBenchmark(state, {"upload", sequenceFile()});
}
BENCHMARK(BM_UploadProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

void uploadInProcess(benchmark::State& state, const std::vector<std::string>& arguments,
                     int commands) {
    vdev::setDeviceCount(1);
    std::ostringstream out, err;
    Console console{out, err, false};
    for (auto _ : state) {
        vdev::virtualDevice().clearReceived();
        if (runTool(arguments, console) != 0) {
            state.SkipWithError(err.str().c_str());
            return;
        }
    }
    state.counters["per_command"] = benchmark::Counter(
        commands, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The tool's upload in-process against the static virtual device, which costs next to nothing:
// the figure per command is the tool's own work (file read, transfer, transport) plus that
// small rest (goal: at most 20 us per command).
void BM_UploadInProcess(benchmark::State& state) {
    uploadInProcess(state, {"upload", "--no-backup", "--no-verify", sequenceFile()},
                    UPLOAD_COMMANDS);
}
BENCHMARK(BM_UploadInProcess)->Unit(benchmark::kMicrosecond);

// The same with the backup before (stop, 76 reads, the count) and the read-back after (76 reads,
// the count); the backup is written once and then found equal to the newest.
void BM_UploadWithBackupAndReadBackInProcess(benchmark::State& state) {
    uploadInProcess(state, {"upload", sequenceFile()}, UPLOAD_COMMANDS + 78 + 77);
}
BENCHMARK(BM_UploadWithBackupAndReadBackInProcess)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
