// The preloaded virtual device keeps its memory in the user's state folder, as a real light keeps
// it across power cycles; each run here is a new editor process.
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <sstream>
#include <sys/stat.h>
#include <thread>

#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "DefaultMemory.h"
#include "DeferredSync.h"
#include "HidTransport.h"
#include "KeptMemory.h"
#include "Lumastrand.h"
#include "MemoryFile.h"
#include "PersistentMemory.h"
#include "TemporaryFolder.h"

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class KeptMemory : public ::testing::Test {
protected:
    ChildResult run(std::vector<std::string> arguments, std::string startFile = "") {
        arguments.insert(arguments.begin(), MEMORY_CLIENT);
        return runChild(arguments, preloadedEnvironment(VIRTUAL_DEVICE_LIBRARY, folder.path(),
                                                        folder.path() / "state", startFile));
    }
    fs::path keptFile() const { return folder.path() / "state/lumastrand/memory.txt"; }
    fs::path asideFile() const { return folder.path() / "state/lumastrand/memory.txt.unreadable"; }

    TemporaryFolder folder;
};

std::string slotText(const vdev::SlotValues& values) {
    std::string text;
    for (uint8_t value : values)
        text += "0123456789ABCDEF"[value];
    return text;
}

TEST_F(KeptMemory, AFirstStartPlaysTheDefaultSequenceAndWritesNothing) {
    const auto defaults = vdev::defaultMemory();
    const ChildResult result = run({"read", "3"});
    ASSERT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, "count " + std::to_string(defaults.count) + " slot " +
                                 slotText(defaults.slots[3]) + "\n");
    EXPECT_GT(defaults.count, 1);
    EXPECT_NE(slotText(defaults.slots[3]).substr(0, 24), std::string(24, '0'));
    EXPECT_FALSE(fs::exists(folder.path() / "state"));
}

TEST_F(KeptMemory, WhatWasUploadedComesBackInTheNextProcess) {
    const std::string slot = "123456789ABCDEF0123456789A";
    ASSERT_EQ(run({"write", "40", slot, "41"}).exitCode, 0);
    ASSERT_TRUE(fs::exists(keptFile()));

    EXPECT_EQ(run({"read", "40"}).output, "count 41 slot " + slot + "\n");
    // Nothing but the file and its lock file is left in the folder: the temporary copy was
    // renamed over it.
    for (const auto& entry : fs::directory_iterator(keptFile().parent_path()))
        EXPECT_TRUE(entry.path() == keptFile() || entry.path().extension() == ".lock")
            << entry.path();
    const std::string text = readFile(keptFile());
    EXPECT_NE(text.find("count 41\nplaying 1\n"), std::string::npos) << text;
}

TEST_F(KeptMemory, AStartFileOverridesTheKeptMemoryWhichStillTakesTheWrites) {
    ASSERT_EQ(run({"write", "2", std::string(26, '1'), "30"}).exitCode, 0);
    const std::string startFile = PRELOAD_MEMORY_FILE;
    // The start file names count 9 and slot 2 (LED 0 red, hold 3, fade 5).
    EXPECT_EQ(run({"read", "2"}, startFile).output, "count 9 slot F0000000000000000000000035\n");
    ASSERT_EQ(run({"write", "2", std::string(26, '2'), "20"}, startFile).exitCode, 0);
    EXPECT_EQ(run({"read", "2"}).output, "count 20 slot " + std::string(26, '2') + "\n");
}

// Editors that serve the simulated device at the same time share its one memory, as they would
// share one light: none writes back the copy it started with over another's upload.
TEST_F(KeptMemory, EditorsServingAtOnceLoseNoneOfEachOthersWrites) {
    const auto go = [&](int slot) { return folder.path() / ("go-" + std::to_string(slot)); };
    const auto slotDigits = [](int slot) { return std::string(26, char('0' + slot - 9)); };
    std::vector<std::future<ChildResult>> editors;
    for (int slot = 10; slot < 16; ++slot)
        editors.push_back(std::async(std::launch::async, [=, this] {
            return run({"write", std::to_string(slot), slotDigits(slot), std::to_string(slot + 1),
                        "--after", go(slot).string()});
        }));
    // Each has connected and holds the memory it found; then another editor uploads.
    const auto allReady = [&] {
        for (int slot = 10; slot < 16; ++slot)
            if (!fs::exists(go(slot).string() + ".ready"))
                return false;
        return true;
    };
    for (int i = 0; i < 3000 && !allReady(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(allReady());
    ASSERT_EQ(run({"write", "40", std::string(26, 'A'), "41"}).exitCode, 0);
    for (int slot = 10; slot < 16; ++slot)
        std::ofstream(go(slot)).close();
    for (auto& editor : editors)
        EXPECT_EQ(editor.get().exitCode, 0);

    EXPECT_EQ(run({"read", "40"}).output.substr(9), "slot " + std::string(26, 'A') + "\n");
    for (int slot = 10; slot < 16; ++slot)
        EXPECT_EQ(run({"read", std::to_string(slot)}).output.substr(9),
                  "slot " + slotDigits(slot) + "\n")
            << slot;
}

// A kept file that cannot be loaded is moved aside, whole, before the first write replaces it;
// none of them makes the editor wait.
struct UnloadableFile {
    const char* name;
    std::function<void(const fs::path&)> make;
    std::function<bool(const fs::path&)> keptAside;
};

std::string goodMemoryWith(const std::string& lastLine) {
    vdev::StoredState state = vdev::defaultMemory();
    state.count = 75;
    return vdev::formatMemory(state) + lastLine + "\n";
}

bool holds(const fs::path& path, const std::string& text) {
    return fs::is_regular_file(fs::symlink_status(path)) && readFile(path) == text;
}

const std::string badLine = goodMemoryWith("slot 75 F00F00F00F00F00F00F00F0G 1 1");
const std::string longLine = goodMemoryWith("slot 3 " + std::string(200000, 'x'));
const std::string tooLarge = goodMemoryWith(std::string(1100000, '#'));

const UnloadableFile unloadableFiles[] = {
    {"BadLine", [](const fs::path& file) { std::ofstream(file) << badLine; },
     [](const fs::path& aside) { return holds(aside, badLine); }},
    {"LongBadLine", [](const fs::path& file) { std::ofstream(file) << longLine; },
     [](const fs::path& aside) { return holds(aside, longLine); }},
    {"TooLarge", [](const fs::path& file) { std::ofstream(file) << tooLarge; },
     [](const fs::path& aside) { return holds(aside, tooLarge); }},
    {"Fifo", [](const fs::path& file) { ::mkfifo(file.c_str(), 0600); },
     [](const fs::path& aside) { return fs::is_fifo(fs::symlink_status(aside)); }},
    {"LinkToDevZero", [](const fs::path& file) { fs::create_symlink("/dev/zero", file); },
     [](const fs::path& aside) {
         return fs::is_symlink(aside) && fs::read_symlink(aside) == "/dev/zero";
     }},
    {"Folder", [](const fs::path& file) { fs::create_directory(file); },
     [](const fs::path& aside) { return fs::is_directory(aside); }},
};

class UnloadableKeptFile : public KeptMemory,
                           public ::testing::WithParamInterface<UnloadableFile> {};

TEST_P(UnloadableKeptFile, IsKeptAsideAndNamedBeforeTheFirstWrite) {
    fs::create_directories(keptFile().parent_path());
    GetParam().make(keptFile());

    const ChildResult first = run({"write", "5", std::string(26, '7'), "6"});
    ASSERT_EQ(first.exitCode, 0) << first.errorOutput;
    EXPECT_TRUE(GetParam().keptAside(asideFile()));
    // One short line that names both files.
    EXPECT_NE(first.errorOutput.find(keptFile().string() + ":"), std::string::npos)
        << first.errorOutput;
    EXPECT_NE(first.errorOutput.find("kept as " + asideFile().string()), std::string::npos)
        << first.errorOutput;
    EXPECT_LT(first.errorOutput.size(), 400u) << first.errorOutput.substr(0, 400);

    // The device started from the default memory, and the write took.
    EXPECT_EQ(run({"read", "5"}).output, "count 6 slot " + std::string(26, '7') + "\n");
    EXPECT_EQ(run({"read", "0"}).output,
              "count 6 slot " + slotText(vdev::defaultMemory().slots[0]) + "\n");
    // A second bad file does not replace the first one kept aside.
    fs::remove(keptFile());
    GetParam().make(keptFile());
    EXPECT_EQ(run({"read", "5"}).exitCode, 0);
    EXPECT_TRUE(GetParam().keptAside(asideFile()));
    EXPECT_TRUE(GetParam().keptAside(asideFile().string() + "-2"));
}

INSTANTIATE_TEST_SUITE_P(Files, UnloadableKeptFile, ::testing::ValuesIn(unloadableFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// Changes between uploads reach the disk by themselves, one sync for a run of them, and none
// is left behind when the keeper goes.
TEST(DeferredSync, SyncsARunOfChangesOnceByItselfAndWhatIsDueAtTheEnd) {
    std::atomic<int> syncs = 0;
    {
        vdev::DeferredSync deferred([&] { ++syncs; }, std::chrono::milliseconds(20));
        deferred.schedule();
        deferred.schedule();
        for (int i = 0; i < 500 && syncs == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(syncs, 1);
        deferred.schedule();
        deferred.cancel(); // synced by the caller: nothing more is due
        deferred.schedule();
    }
    EXPECT_EQ(syncs, 2);
    {
        vdev::DeferredSync deferred([&] { ++syncs; }, std::chrono::hours(1));
        deferred.flush(); // nothing due
        deferred.schedule();
        deferred.flush();
        EXPECT_EQ(syncs, 3);
        deferred.schedule();
    }
    EXPECT_EQ(syncs, 4);
}

TEST(MemoryFileSave, FormatsWhatLoadReadsBack) {
    vdev::StoredState state = vdev::defaultMemory();
    state.count = 200;
    state.playing = false;
    state.slots[75] = {1,  2,  3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13,
                       14, 15, 0, 1, 2, 3, 4, 5, 6, 7,  8,  9,  10};
    vdev::VirtualDevice device;
    device.setPlaying(true);
    std::istringstream in(vdev::formatMemory(state));
    std::string error;
    ASSERT_TRUE(vdev::loadMemory(in, device, error)) << error;
    const vdev::StoredState loaded = device.storedState();
    EXPECT_EQ(loaded.slots, state.slots);
    EXPECT_EQ(loaded.count, 200);
    EXPECT_FALSE(loaded.playing);
}

// Where no memory can be kept the device still answers, from its own copy.
TEST(MemoryFileSave, AFolderThatCannotBeMadeKeepsNothingButAnswers) {
    TemporaryFolder folder;
    std::ofstream(folder.path() / "plain-file") << "x";
    vdev::KeptMemory kept((folder.path() / "plain-file/memory.txt").string());
    const vdev::StoredState state = kept.run(vdev::StoredAccess::commit, vdev::defaultMemory(),
                                             [](vdev::StoredState& s) { s.count = 42; });
    EXPECT_EQ(state.count, 42);
    EXPECT_TRUE(fs::is_regular_file(folder.path() / "plain-file"));
}

// Tests build on the power-on memory; only a light's start-up configuration keeps memory.
TEST(LinkedVirtualDevice, StartsAtPowerOnAndKeepsNothing) {
    TemporaryFolder folder;
    const std::string previous = std::getenv("XDG_STATE_HOME") ? std::getenv("XDG_STATE_HOME") : "";
    ::setenv("XDG_STATE_HOME", folder.path().c_str(), 1);
    vdev::setDeviceCount(1);
    EXPECT_EQ(vdev::virtualDevice().slotCount(), 1);
    LumaStrand device;
    ASSERT_EQ(device.connect(), 1);
    EXPECT_EQ(device.writeSlotCount(5).outcome, CommandOutcome::replied);
    EXPECT_EQ(vdev::virtualDevice().slotCount(), 5);
    EXPECT_TRUE(fs::is_empty(folder.path()));
    if (previous.empty())
        ::unsetenv("XDG_STATE_HOME");
    else
        ::setenv("XDG_STATE_HOME", previous.c_str(), 1);
}

} // namespace
