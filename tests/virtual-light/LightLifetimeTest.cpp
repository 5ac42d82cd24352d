// The light program's life: one at a time, ended cleanly by the signals of a logout or Ctrl+C,
// and clear about a socket folder it may not use.
#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

#include "ChildProcess.h"
#include "LightFixtures.h"
#include "LightSocket.h"
#include "MemoryFile.h"

namespace fs = std::filesystem;

namespace {

// Uses lstat, so a symbolic link is looked at itself and not followed; a path that cannot be read
// gives inode 0. The test compares this number before and after an editor connects, to see that
// the socket file being served stays the same file.
ino_t inodeOf(const fs::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

// How long after the first light the second one starts: at once, while the first starts up,
// and once the first listens.
class TwoLightsStarted : public ::testing::TestWithParam<int> {};

TEST_P(TwoLightsStarted, OneRunsAndItsSocketOutlivesTheOther) {
    // Three rounds for each delay, each in a fresh folder, so a race that only shows now and then
    // has more chances to turn up.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        TemporaryFolder folder;
        std::vector<std::unique_ptr<LightProcess>> lights;
        lights.push_back(std::make_unique<LightProcess>(folder.path()));
        std::this_thread::sleep_for(std::chrono::milliseconds(GetParam()));
        lights.push_back(std::make_unique<LightProcess>(folder.path()));

        // Whichever loses says so and ends; either may win when they start together.
        int loser = -1;
        // Checks both lights about every 20 ms, for up to 10000 ms of sleeping. `waitForExit(0)`
        // gives -1 while a light still runs, and the one that ends must end with code 1.
        for (int waited = 0; loser < 0 && waited < 10000; waited += 20) {
            for (int i = 0; i < 2 && loser < 0; ++i)
                if (const int code = lights[size_t(i)]->waitForExit(0); code != -1) {
                    EXPECT_EQ(code, 1);
                    loser = i;
                }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ASSERT_GE(loser, 0) << "both lights still run";
        EXPECT_NE(lights[0]->errorOutput().find("already running"), std::string::npos);
        LightProcess& winner = *lights[size_t(1 - loser)];
        ASSERT_TRUE(winner.waitUntilListening()) << winner.errorOutput();
        // Still running 100 ms after the loser ended shows that the winner was not brought down
        // along with it.
        EXPECT_EQ(winner.waitForExit(100), -1) << "the winner ended too";

        const fs::path socket = winner.socketPath();
        const ino_t served = inodeOf(socket);
        RawClient editor(socket.string());
        EXPECT_TRUE(editor.answers());
        // An equal inode shows that the socket the editor reached is still the same file, not one
        // made anew in its place.
        EXPECT_EQ(inodeOf(socket), served);

        // A terminating signal to the winner must end it with code 0 and remove its socket.
        winner.signal(SIGTERM);
        EXPECT_EQ(winner.waitForExit(), 0);
        EXPECT_FALSE(fs::exists(socket));
    }
}

// Delays of 0, 20 and 300 ms before the second light starts, named in listings as SecondAfter0ms,
// SecondAfter20ms and SecondAfter300ms.
INSTANTIATE_TEST_SUITE_P(Lifetime, TwoLightsStarted, ::testing::Values(0, 20, 300),
                         [](const auto& info) {
                             return "SecondAfter" + std::to_string(info.param) + "ms";
                         });

class EndingSignal : public ::testing::TestWithParam<int> {};

TEST_P(EndingSignal, SavesTheMemoryRemovesTheSocketAndExitsZero) {
    TemporaryFolder folder;
    LightProcess light(folder.path());
    ASSERT_TRUE(light.waitUntilListening()) << light.errorOutput();
    const std::vector<std::string> editor = preloadedEnvironment(
        VIRTUAL_DEVICE_LIBRARY, folder.path() / "runtime", folder.path() / "editor-state");
    const std::string slot = "0123456789ABCDEF0123456789";
    // The memory client, running with the preloaded library, writes slot 9 and sets the slot count
    // to 17. The checks below read back the first digit '0' as 0x0 and the sixteenth digit 'F' as
    // 0xF.
    ASSERT_EQ(runChild({MEMORY_CLIENT, "write", "9", slot, "17"}, editor).exitCode, 0);

    light.signal(GetParam());
    EXPECT_EQ(light.waitForExit(), 0) << light.errorOutput();
    EXPECT_FALSE(fs::exists(light.socketPath()));
    vdev::VirtualDevice stored;
    std::string error;
    // Loading the memory file from disk after the signal shows that the light saved the memory
    // before it exited.
    ASSERT_TRUE(vdev::loadMemoryFile(light.memoryFile().string(), stored, error)) << error;
    EXPECT_EQ(stored.slotCount(), 17);
    EXPECT_EQ(stored.slot(9)[0], 0x0);
    EXPECT_EQ(stored.slot(9)[15], 0xF);

    // Ended cleanly, it leaves nothing that keeps the next light from starting.
    LightProcess next(folder.path());
    EXPECT_TRUE(next.waitUntilListening()) << next.errorOutput();
}

// Runs once each for the terminate, interrupt and hang-up signals; sigabbrev_np names each case
// without the SIG prefix.
INSTANTIATE_TEST_SUITE_P(Lifetime, EndingSignal, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

// The folder in the temporary folder, used when XDG_RUNTIME_DIR is not set.
struct FolderCase {
    // The case's name in listings; "AnotherUsers" is also the case skipped when not running as
    // root.
    const char* name;
    // Makes the unusable thing at the path where the light expects its folder.
    std::function<void(const fs::path& folder)> make;
    // Text the light's error output must contain.
    const char* reason;
};

// Names the case in test listings.
std::ostream& operator<<(std::ostream& out, const FolderCase& row) {
    return out << row.name;
}

class UnusableSocketFolder : public ::testing::TestWithParam<FolderCase> {};

TEST_P(UnusableSocketFolder, TheLightSaysWhy) {
    // Handing a folder to another user with chown needs root.
    if (std::string(GetParam().name) == "AnotherUsers" && ::geteuid() != 0)
        GTEST_SKIP() << "only root can give a folder to another user";
    TemporaryFolder temporary;
    const fs::path folder = temporary.path() / ("lumastrand-" + std::to_string(::getuid()));
    GetParam().make(folder);

    // With XDG_RUNTIME_DIR given no value and TMPDIR pointed at the temporary folder, the light
    // looks for its folder at the path `make` just prepared.
    LightProcess light(temporary.path(),
                       {"XDG_RUNTIME_DIR=", "TMPDIR=" + temporary.path().string()});
    EXPECT_EQ(light.waitForExit(), 1);
    const std::string said = light.errorOutput();
    // The message must name both the folder and the reason it cannot be used.
    EXPECT_NE(said.find(folder.string()), std::string::npos) << said;
    EXPECT_NE(said.find(GetParam().reason), std::string::npos) << said;
}

INSTANTIATE_TEST_SUITE_P(
    Lifetime, UnusableSocketFolder,
    ::testing::Values(FolderCase{"ALink",
                                 [](const fs::path& folder) {
                                     // The link points at a real folder, so the only thing wrong
                                     // is that the path itself is a link.
                                     fs::create_directory(folder.parent_path() / "elsewhere");
                                     fs::create_directory_symlink(
                                         folder.parent_path() / "elsewhere", folder);
                                 },
                                 "symbolic link"},
                      FolderCase{"AFile", [](const fs::path& folder) { std::ofstream{folder}; },
                                 "not a folder"},
                      FolderCase{"OpenToOthers",
                                 [](const fs::path& folder) {
                                     fs::create_directory(folder);
                                     // Mode 0755 lets other users read and enter the folder.
                                     fs::permissions(folder, fs::perms(0755));
                                 },
                                 "has mode 0755; it must be 0700"},
                      FolderCase{"AnotherUsers",
                                 [](const fs::path& folder) {
                                     fs::create_directory(folder);
                                     fs::permissions(folder, fs::perms(0700));
                                     // A failing ASSERT here returns only from this lambda. The
                                     // failure is still recorded, but the light is then started
                                     // anyway.
                                     ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
                                 },
                                 "belongs to another user"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
