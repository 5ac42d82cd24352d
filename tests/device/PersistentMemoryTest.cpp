// The preloaded virtual device keeps its memory in the user's state folder, as a real light keeps
// it across power cycles; each run here is a new editor process.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "DefaultMemory.h"
#include "HidTransport.h"
#include "Lumastrand.h"
#include "MemoryFile.h"
#include "PersistentMemory.h"

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class TemporaryFolder {
public:
    TemporaryFolder() {
        std::string pattern = (fs::temp_directory_path() / "lumastrand-test-XXXXXX").string();
        path = ::mkdtemp(pattern.data()) ? pattern : "";
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    fs::path path;
};

class KeptMemory : public ::testing::Test {
protected:
    ChildResult run(std::vector<std::string> arguments, std::string startFile = "") {
        arguments.insert(arguments.begin(), MEMORY_CLIENT);
        return runChild(arguments, {"LD_PRELOAD=" VIRTUAL_DEVICE_LIBRARY,
                                    "XDG_STATE_HOME=" + (folder.path / "state").string(),
                                    "XDG_RUNTIME_DIR=" + folder.path.string(),
                                    "LUMASTRAND_VDEV_MEMORY=" + startFile,
                                    "ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0"});
    }
    fs::path keptFile() const { return folder.path / "state/lumastrand/memory.txt"; }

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
    EXPECT_FALSE(fs::exists(folder.path / "state"));
}

TEST_F(KeptMemory, WhatWasUploadedComesBackInTheNextProcess) {
    const std::string slot = "123456789ABCDEF0123456789A";
    ASSERT_EQ(run({"write", "40", slot, "41"}).exitCode, 0);
    ASSERT_TRUE(fs::exists(keptFile()));

    EXPECT_EQ(run({"read", "40"}).output, "count 41 slot " + slot + "\n");
    // Nothing but the file is left in the folder: the temporary copy was renamed over it.
    EXPECT_EQ(std::distance(fs::directory_iterator(keptFile().parent_path()), {}), 1);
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

TEST(MemoryFileSave, ReportsAFolderThatCannotBeMade) {
    TemporaryFolder folder;
    std::ofstream(folder.path / "plain-file") << "x";
    std::string error;
    EXPECT_FALSE(vdev::saveMemoryFileAtomically((folder.path / "plain-file/memory.txt").string(),
                                                vdev::defaultMemory(), error));
    EXPECT_FALSE(error.empty());
}

// Tests build on the power-on memory; only a light's start-up configuration keeps memory.
TEST(LinkedVirtualDevice, StartsAtPowerOnAndKeepsNothing) {
    TemporaryFolder folder;
    const std::string previous = std::getenv("XDG_STATE_HOME") ? std::getenv("XDG_STATE_HOME") : "";
    ::setenv("XDG_STATE_HOME", folder.path.c_str(), 1);
    vdev::setDeviceCount(1);
    EXPECT_EQ(vdev::virtualDevice().slotCount(), 1);
    LumaStrand device;
    ASSERT_EQ(device.connect(), 1);
    EXPECT_EQ(device.writeSlotCount(5), 32);
    EXPECT_EQ(vdev::virtualDevice().slotCount(), 5);
    EXPECT_TRUE(fs::is_empty(folder.path));
    hidOpen(0, 0, 0, 0, 0); // the transport keeps what connect opened until the next open
    if (previous.empty())
        ::unsetenv("XDG_STATE_HOME");
    else
        ::setenv("XDG_STATE_HOME", previous.c_str(), 1);
}

} // namespace
