// The tool beside another holder of the light, and across several lights at once.
#include "CtlFixture.h"
#include "SequenceFile.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;

const std::string BUSY_LINE = "lumastrandctl: the light is busy: another program is using it";

// With --wait 0 the tool gives up at once; with --wait 2 it first waits the whole two seconds;
// both end with status 6 and the same busy line.
TEST_F(CtlTest, ABusyLightIsGivenUpWithStatus6HavingSentNothing) {
    LumaStrand other;
    ASSERT_EQ(other.connect(), 1);
    const LightHold held(other, 0ms);
    ASSERT_TRUE(held.held());
    const Run quick = run({"upload", "--wait", "0", dataFile("example.lsSeq")});
    EXPECT_EQ(quick.status, 6);
    EXPECT_EQ(quick.toolLines(), std::vector<std::string>{BUSY_LINE});
    // On a terminal a wait of more than a second says what it waits for, once.
    const Run waited = run({"stop", "--wait", "2"}, true);
    EXPECT_EQ(waited.status, 6);
    EXPECT_EQ(waited.toolLines(),
              (std::vector<std::string>{"lumastrandctl: another program is using the light; "
                                        "waiting for it (at most 2 s)",
                                        BUSY_LINE}));
    // sent() covers both runs: neither the upload nor the stop wrote a report.
    EXPECT_TRUE(sent().empty());
}

TEST_F(CtlTest, ALightLetGoWhileTheToolWaitsIsTaken) {
    LumaStrand other;
    ASSERT_EQ(other.connect(), 1);
    std::atomic<bool> holding{false};
    // The holder keeps the light 300 ms and lets it go as held leaves scope; the loop below starts
    // the tool only once the light is held, and the 5 s wait outlasts the hold.
    std::thread holder([&] {
        const LightHold held(other, 0ms);
        holding = held.held();
        std::this_thread::sleep_for(300ms);
    });
    while (!holding)
        std::this_thread::sleep_for(1ms);
    const Run result = run({"play", "--wait", "5"});
    holder.join();
    EXPECT_EQ(result.status, 0) << result.err;
    // Only the play report arrives, so waiting sent nothing while the light was held.
    EXPECT_EQ(sent(), std::vector<vdev::Report>{vdev::Report{CMD_PLAY}});
}

TEST_F(CtlTest, DeviceAllUploadsIntoEveryLightOneLineEach) {
    vdev::setDeviceCount(3);
    SequenceTable example;
    ASSERT_EQ(loadSequence(dataFile("example.lsSeq"), example), LoadResult::ok);
    const Run result = run({"upload", "--device", "all", dataFile("example.lsSeq")});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "vdev:0: done\nvdev:1: done\nvdev:2: done\n");
    for (unsigned light = 0; light < 3; ++light) {
        EXPECT_EQ(vdev::virtualDevice(light).slotCount(), example.getActiveSlots()) << light;
        // The backup (stop, 76 reads, the count), the upload (stop, 76 writes, the count), the
        // read-back (76 reads, the count) and play: each light had its whole command.
        EXPECT_EQ(vdev::virtualDevice(light).received().size(), 3 * SLOT_COUNT + 6) << light;
        EXPECT_TRUE(vdev::virtualDevice(light).playing()) << light;
    }
}

// Light 1 never replies and light 2 cannot be opened; the tool still tries all three, prints one
// line each, and exits 1, the status from light 1, the first to fail.
TEST_F(CtlTest, DeviceAllGoesOnPastAFailureAndExitsWithTheFirstOnesStatus) {
    vdev::setDeviceCount(3);
    vdev::virtualDevice(1).setFault(vdev::FaultMode::noReply);
    vdev::virtualDevice(2).setOpenable(false);
    const Run result = run({"play", "--device", "all"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "vdev:0: done\n"
                          "vdev:1: no reply to the play command\n"
                          "vdev:2: The USB LumaStrand was found but could not be opened "
                          "(Permission denied).\n");
    EXPECT_TRUE(vdev::virtualDevice(0).playing());
    // Light 2 was never opened, so it received nothing.
    EXPECT_EQ(vdev::virtualDevice(2).received().size(), 0u);
}

} // namespace
