// Where a simulated light's lock goes when its usual place cannot take it: each case is locked
// somewhere that works or refused with the place and the reason, never driven unlocked.
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "Lumastrand.h"
#include "TemporaryFolder.h"
#include "VirtualDevice.h"

namespace fs = std::filesystem;

namespace {

// Root may write anywhere, so each case runs in a child as an ordinary user where the test runs
// as root; the folders of the case belong to that user.
constexpr uid_t ORDINARY_USER = 65534;

uid_t caseUser() {
    return ::getuid() == 0 ? ORDINARY_USER : ::getuid();
}

struct LockPlaceCase {
    const char* name;
    // Builds the folders under `root` and gives XDG_RUNTIME_DIR (empty: unset).
    std::function<std::string(const fs::path& root)> prepare;
    // Where the lock file must be, relative to `root`; empty when the light must be refused.
    std::string lockedAt;
    // Words the refusal must contain, with the folder or file it names.
    std::string refusalNames;
    bool needsRoot = false; // to give a folder to another user
};

fs::path fallbackOf(const fs::path& root) {
    return root / ("lumastrand-" + std::to_string(caseUser()));
}

void makeFolder(const fs::path& folder, mode_t mode) {
    ASSERT_EQ(::mkdir(folder.c_str(), mode), 0) << folder;
    ASSERT_EQ(::chmod(folder.c_str(), mode), 0);
    ASSERT_EQ(::chown(folder.c_str(), caseUser(), caseUser()), 0);
}

std::string runtimeIn(const fs::path& root, mode_t mode) {
    makeFolder(root / "runtime", mode);
    return (root / "runtime").string();
}

const std::string LOCK_FILE = "lumastrand-light-vdev_0.lock";

const LockPlaceCase lockPlaceCases[] = {
    {"the runtime folder", [](const fs::path& root) { return runtimeIn(root, 0700); },
     "runtime/" + LOCK_FILE, ""},
    {"runtime folder missing: the private folder",
     [](const fs::path& root) { return (root / "gone").string(); },
     "lumastrand-" + std::to_string(caseUser()) + "/" + LOCK_FILE, ""},
    {"runtime folder not writable: the private folder",
     [](const fs::path& root) { return runtimeIn(root, 0500); },
     "lumastrand-" + std::to_string(caseUser()) + "/" + LOCK_FILE, ""},
    {"a link where the lock goes: the private folder, the link's target untouched",
     [](const fs::path& root) {
         const std::string runtime = runtimeIn(root, 0700);
         fs::create_symlink(root / "target", fs::path(runtime) / LOCK_FILE);
         return runtime;
     },
     "lumastrand-" + std::to_string(caseUser()) + "/" + LOCK_FILE, ""},
    {"no runtime folder: the private folder, made private", [](const fs::path&) { return ""; },
     "lumastrand-" + std::to_string(caseUser()) + "/" + LOCK_FILE, ""},
    {"no runtime folder, the private folder another user's",
     [](const fs::path& root) {
         makeFolder(fallbackOf(root), 0700);
         EXPECT_EQ(::chown(fallbackOf(root).c_str(), 0, 0), 0);
         return "";
     },
     "", "belongs to another user", true},
    {"no runtime folder, the private folder open to others",
     [](const fs::path& root) {
         makeFolder(fallbackOf(root), 0755);
         return "";
     },
     "", "has mode 0755"},
    {"no runtime folder, a link where the private folder goes",
     [](const fs::path& root) {
         makeFolder(root / "elsewhere", 0700);
         fs::create_symlink(root / "elsewhere", fallbackOf(root));
         return "";
     },
     "", "is a symbolic link"},
    {"runtime folder missing and the private folder open to others",
     [](const fs::path& root) {
         makeFolder(fallbackOf(root), 0777);
         return (root / "gone").string();
     },
     "", "gone/" + LOCK_FILE + ": No such file or directory"},
};

class LockPlaces : public ::testing::TestWithParam<LockPlaceCase> {};

// In a child as caseUser: connects, and when connected checks that a second holder is shut out.
// Writes "locked <where>", "UNLOCKED" or "refused <problem>" to `out`.
[[noreturn]] void connectInChild(const fs::path& root, const std::string& runtime, int out) {
    if (::getuid() == 0 && (::setgid(ORDINARY_USER) != 0 || ::setuid(ORDINARY_USER) != 0))
        ::_exit(3);
    ::setenv("TMPDIR", root.c_str(), 1);
    if (runtime.empty())
        ::unsetenv("XDG_RUNTIME_DIR");
    else
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    std::string outcome;
    LumaStrand light, other;
    if (light.connect() == 1) {
        LightHold held(light, std::chrono::milliseconds(0));
        const bool excluded =
            other.connect() == 1 && !LightHold(other, std::chrono::milliseconds(0)).held();
        outcome = held.held() && excluded ? "locked" : "UNLOCKED";
    } else if (light.connectFailure() == ConnectFailure::cannotLock) {
        outcome = "refused " + light.lockProblem();
    } else {
        outcome = "not connected";
    }
    const ssize_t written = ::write(out, outcome.data(), outcome.size());
    ::_exit(written == ssize_t(outcome.size()) ? 0 : 4);
}

TEST_P(LockPlaces, LockedSomewhereThatWorksOrRefused) {
    const LockPlaceCase& c = GetParam();
    if (c.needsRoot && ::getuid() != 0)
        GTEST_SKIP() << "only root can give a folder to another user";
    vdev::setDeviceCount(1);
    TemporaryFolder temporary;
    const fs::path root = temporary.path() / "case";
    makeFolder(root, 0700);
    const std::string runtime = c.prepare(root);

    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeEnds[0]);
        connectInChild(root, runtime, pipeEnds[1]);
    }
    ::close(pipeEnds[1]);
    std::string outcome;
    char buffer[512];
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        outcome.append(buffer, size_t(n));
    ::close(pipeEnds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    if (c.lockedAt.empty()) {
        EXPECT_EQ(outcome.rfind("refused ", 0), 0u) << outcome;
        EXPECT_NE(outcome.find(c.refusalNames), std::string::npos) << outcome;
        EXPECT_NE(outcome.find(root.string()), std::string::npos) << "names no path: " << outcome;
        return;
    }
    EXPECT_EQ(outcome, "locked");
    struct stat lockFile {};
    ASSERT_EQ(::lstat((root / c.lockedAt).c_str(), &lockFile), 0) << "no lock at " << c.lockedAt;
    EXPECT_TRUE(S_ISREG(lockFile.st_mode));
    struct stat folder {};
    ASSERT_EQ(::lstat((root / c.lockedAt).parent_path().c_str(), &folder), 0);
    EXPECT_EQ(folder.st_uid, caseUser());
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
    EXPECT_FALSE(fs::exists(root / "target")) << "the link was followed";
}

INSTANTIATE_TEST_SUITE_P(LightLock, LockPlaces, ::testing::ValuesIn(lockPlaceCases),
                         [](const auto& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return std::to_string(info.index) + "_" + name;
                         });

} // namespace
