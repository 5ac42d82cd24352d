// The tool and the editor driving one light process at the same time: each program holds the
// light for its whole command or transfer, so that none reads another's replies and no upload is
// mixed with another.
#include <QApplication>
#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "EditorFixture.h"
#include "LightFixtures.h"
#include "SequenceFile.h"
#include "SequenceText.h"
#include "Sequencetable.h"
#include "TableCheck.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <future>
#include <iterator>
#include <thread>

namespace fs = std::filesystem;

namespace {

std::string fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Differs from distinctSlotsTable in every slot and in the count.
SequenceTable invertedSlotsTable(int activeSlots) {
    SequenceTable table = distinctSlotsTable(activeSlots);
    for (unsigned slot = 0; slot < SLOT_COUNT; ++slot)
        for (unsigned led = 0; led < CELL_COUNT; ++led) {
            uint8_t red, green, blue;
            table.getColor(slot, led, red, green, blue);
            table.setColor(slot, led, uint8_t(15 - red), uint8_t(15 - green), uint8_t(15 - blue));
        }
    return table;
}

class SharedLight : public EditorOnLight {
protected:
    void SetUp() override {
        EditorOnLight::SetUp();
        ASSERT_TRUE(light.waitUntilListening()) << light.errorOutput();
        ASSERT_TRUE(saveSequence(fileA.string(), distinctSlotsTable(41)));
        ASSERT_TRUE(saveSequence(fileB.string(), invertedSlotsTable(67)));
    }

    // The tool as its own process, reaching the light through the preloaded library.
    ChildResult tool(const std::vector<std::string>& arguments) {
        std::vector<std::string> command{LUMASTRANDCTL};
        command.insert(command.end(), arguments.begin(), arguments.end());
        return runChild(command,
                        preloadedEnvironment(VIRTUAL_DEVICE_LIBRARY, folder.path() / "runtime",
                                             folder.path() / "tool-state"));
    }
    std::future<ChildResult> toolInBackground(std::vector<std::string> arguments) {
        return std::async(std::launch::async, [this, arguments] { return tool(arguments); });
    }
    // The light's whole memory, as a sequence file.
    std::string lightMemory() { return tool({"download", "-"}).output; }

    LightProcess light{folder.path()};
    const fs::path fileA = folder.path() / "a.lsSeq";
    const fs::path fileB = folder.path() / "b.lsSeq";
};

TEST_F(SharedLight, DownloadsBesideAStreamOfShowsEqualTheLightsMemory) {
    ASSERT_EQ(tool({"upload", fileA.string()}).exitCode, 0);
    ModalDriver noWindows;
    form->Button1Click();
    ASSERT_TRUE(form->device.connected);

    // Shows from three tool processes at a time until the object goes.
    struct ShowStream {
        explicit ShowStream(const std::function<int()>& show) {
            for (int i = 0; i < 3; ++i)
                threads.emplace_back([this, show] {
                    while (running)
                        ++(show() == 0 ? shows : failed);
                });
        }
        ~ShowStream() {
            running = false;
            for (std::thread& thread : threads)
                thread.join();
        }
        std::atomic<bool> running{true};
        std::atomic<int> shows{0}, failed{0};
        std::vector<std::thread> threads;
    } stream([this] { return tool({"show", "F00"}).exitCode; });
    std::atomic<int>& shows = stream.shows;
    // Between downloads the shows go on, a few of them at least each time, as a user clicks
    // Download now and then while a script keeps showing colours.
    const auto showsDone = [&](int count) {
        for (int waited = 0; shows < count && waited < 3000; waited += 5)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return shows >= count;
    };
    ASSERT_TRUE(showsDone(3)) << "the tool shows nothing";
    const int showsBefore = shows;
    const auto start = std::chrono::steady_clock::now();
    for (int round = 0; round < 20; ++round) {
        sequenceTable = SequenceTable();
        form->downloadButtonClick();
        ASSERT_EQ(formatSequence(sequenceTable), fileBytes(fileA)) << "download " << round;
        EXPECT_TRUE(showsDone(shows + 3));
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_TRUE(noWindows.seen().empty());
    EXPECT_EQ(stream.failed, 0);
    const int showsBeside = shows - showsBefore;
    std::printf("%d shows beside 20 downloads in %.2f s: %.0f a second\n", showsBeside, seconds,
                showsBeside / seconds);
}

TEST_F(SharedLight, TwoUploadsAtOnceLeaveOneWholeFile) {
    for (int round = 0; round < 20; ++round) {
        auto first = toolInBackground({"upload", fileA.string()});
        auto second = toolInBackground({"upload", fileB.string()});
        const int a = first.get().exitCode, b = second.get().exitCode;
        const std::string held = lightMemory();
        SCOPED_TRACE("round " + std::to_string(round) + ": exit " + std::to_string(a) + " and " +
                     std::to_string(b));
        EXPECT_TRUE(a == 0 || a == 6);
        EXPECT_TRUE(b == 0 || b == 6);
        ASSERT_TRUE(held == fileBytes(fileA) || held == fileBytes(fileB)) << held;
        // The one that is there succeeded; one that gave up sent nothing.
        EXPECT_EQ(held == fileBytes(fileA) ? a : b, 0);
    }
}

TEST_F(SharedLight, TheEditorsUploadDuringTheToolsLeavesOneWholeUpload) {
    form->Button1Click();
    ASSERT_TRUE(form->device.connected);
    for (int round = 0; round < 5; ++round) {
        ModalDriver windows;
        auto byTool = toolInBackground({"upload", fileA.string()});
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ASSERT_TRUE(loadSequence(fileB.string(), sequenceTable) == LoadResult::ok);
        form->uploadButtonClick();
        const int toolStatus = byTool.get().exitCode;
        const std::string held = lightMemory();
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_TRUE(held == fileBytes(fileA) || held == fileBytes(fileB)) << held;
        if (held == fileBytes(fileA))
            EXPECT_EQ(toolStatus, 0);
        else
            EXPECT_TRUE(windows.seen().empty());
    }
}

} // namespace
