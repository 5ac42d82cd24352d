#include <cerrno>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "CommandCases.h"
#include "HidTransport.h"
#include "Lumastrand.h"
#include "VirtualDevice.h"
#include "WorkedExample.h"

namespace {

SlotData slotOf(unsigned seed) {
    SlotData data{};
    for (unsigned i = 0; i < data.size(); ++i)
        data[i] = uint8_t((seed * 7 + i * 3) % 16);
    return data;
}

class Commands : public ::testing::Test {
protected:
    void SetUp() override {
        vdev::setDeviceCount(1);
        ASSERT_EQ(device.connect(), 1);
        ASSERT_TRUE(device.connected);
    }

    vdev::VirtualDevice& firmware() { return vdev::virtualDevice(); }

    LumaStrand device;
};

TEST_F(Commands, EachCommandSendsItsRequestAndReturnsTheReplyLength) {
    for (const CommandCase& c : commandCases) {
        SCOPED_TRACE(c.name);
        firmware().clearReceived();
        EXPECT_EQ(c.run(device).outcome, CommandOutcome::replied);
        ASSERT_EQ(firmware().received().size(), 1u);
        EXPECT_EQ(firmware().received()[0], c.request);
    }
}

TEST_F(Commands, NothingIsSentOrReadBeforeConnect) {
    LumaStrand idle;
    for (const CommandCase& c : commandCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.run(idle).outcome, CommandOutcome::notConnected);
    }
    SlotData untouched;
    untouched.fill(0xAA);
    SlotData data = untouched;
    int count = 1234;
    EXPECT_EQ(idle.readSlot(0, data).outcome, CommandOutcome::notConnected);
    EXPECT_EQ(idle.readSlotCount(count).outcome, CommandOutcome::notConnected);
    EXPECT_EQ(data, untouched);
    EXPECT_EQ(count, 1234);
    EXPECT_TRUE(firmware().received().empty());
}

TEST_F(Commands, ReadsDecodeTheDeviceMemory) {
    firmware().setSlot(75, exampleSlot);
    SlotData data{};
    EXPECT_EQ(device.readSlot(75, data).outcome, CommandOutcome::replied);
    EXPECT_EQ(data, exampleSlot);

    const struct {
        uint8_t stored;
        int count;
    } counts[] = {{76, 76}, {1, 1}, {0xFF, -1}};
    for (const auto& c : counts) {
        firmware().setSlotCount(c.stored);
        int count = 0;
        EXPECT_EQ(device.readSlotCount(count).outcome, CommandOutcome::replied);
        EXPECT_EQ(count, c.count) << "stored " << int(c.stored);
    }
}

// The firmware model unpacks and packs on its own, so a layout fault on either side shows here.
TEST_F(Commands, UploadThenDownloadRoundTripsEverySlot) {
    EXPECT_EQ(device.stop().outcome, CommandOutcome::replied);
    EXPECT_FALSE(firmware().playing());
    for (unsigned slot = 0; slot < 76; ++slot)
        ASSERT_EQ(device.writeSlot(uint8_t(slot), slotOf(slot)).outcome, CommandOutcome::replied);
    EXPECT_EQ(device.writeSlotCount(42).outcome, CommandOutcome::replied);
    EXPECT_EQ(device.play().outcome, CommandOutcome::replied);
    EXPECT_TRUE(firmware().playing());
    EXPECT_EQ(firmware().slotCount(), 42);

    for (unsigned slot = 0; slot < 76; ++slot) {
        EXPECT_EQ(firmware().slot(slot), slotOf(slot)) << "slot " << slot;
        SlotData data{};
        EXPECT_EQ(device.readSlot(uint8_t(slot), data).outcome, CommandOutcome::replied);
        EXPECT_EQ(data, slotOf(slot)) << "slot " << slot;
    }
    int count = 0;
    device.readSlotCount(count);
    EXPECT_EQ(count, 42);
}

TEST_F(Commands, ShowColorsReachesTheLeds) {
    EXPECT_EQ(device.showColors(exampleColors()).outcome, CommandOutcome::replied);
    EXPECT_EQ(firmware().shownColors(), exampleColors());
}

// Without a whole reply the report keeps its request bytes, which decode as 0 past what came.
TEST_F(Commands, MissingOrBrokenRepliesDecodeFromWhatTheReportHolds) {
    const struct {
        FaultCase fault;
        SlotData slot;
        int slotCount;
    } cases[] = {
        {{"no reply", vdev::FaultMode::noReply, 0, CommandOutcome::noReply, 0}, {}, 0},
        {{"late reply", vdev::FaultMode::lateReply, 0, CommandOutcome::noReply, 0}, {}, 0},
        {{"device removed", vdev::FaultMode::vanish, 0, CommandOutcome::gone, 0}, {}, 0},
        // Bytes 0..3 came: red 0, green 0 from byte 2 and blue 0, red 1 from byte 3.
        {{"short reply", vdev::FaultMode::shortReply, 4, CommandOutcome::shortReply, 4},
         {1, 4, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 3},
         76},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault.name);
        vdev::setDeviceCount(1);
        ASSERT_EQ(device.connect(), 1);
        firmware().setSlot(0, exampleSlot);
        firmware().setSlotCount(76);
        firmware().setFault(c.fault.fault, c.fault.faultCount);

        SlotData data;
        data.fill(0xAA);
        int count = 1234;
        ::testing::internal::CaptureStdout();
        expectOutcome(device.readSlot(0, data), c.fault);
        expectOutcome(device.readSlotCount(count), c.fault);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "") << "the handle never prints";
        EXPECT_EQ(data, c.slot);
        EXPECT_EQ(count, c.slotCount);
    }
}

// Input reports queue up; one that comes after its command gave up must not be taken as the
// reply to the next command.
TEST_F(Commands, LateReplyIsNotTakenForTheNextCommandsReply) {
    firmware().setSlot(0, slotOf(100));
    firmware().setSlot(1, slotOf(101));
    SlotData data{};

    firmware().setFault(vdev::FaultMode::lateReply);
    EXPECT_EQ(device.readSlot(0, data).outcome, CommandOutcome::noReply);
    firmware().setFault(vdev::FaultMode::none);
    EXPECT_EQ(device.readSlot(1, data).outcome, CommandOutcome::replied);
    EXPECT_EQ(data, slotOf(101));
}

// A reply that is still on its way when its command gives up arrives while the next command
// waits: it is awaited and dropped, never decoded as that command's reply.
TEST_F(Commands, ReplyStillOnItsWayIsNotTakenForTheNextCommands) {
    firmware().setSlot(3, slotOf(3));
    firmware().setLatency(std::chrono::milliseconds(150));
    EXPECT_EQ(device.play().outcome, CommandOutcome::noReply);
    firmware().setLatency(std::chrono::milliseconds(5));
    SlotData data{};
    EXPECT_EQ(device.readSlot(3, data).outcome, CommandOutcome::replied);
    EXPECT_EQ(data, slotOf(3));
}

// The wait for a reply that never comes ends with its timeout and does not eat the reply of the
// command that follows.
TEST_F(Commands, ReplyThatNeverComesIsGivenUpAfterOneWait) {
    firmware().setSlotCount(42);
    firmware().setFault(vdev::FaultMode::noReply);
    EXPECT_EQ(device.play().outcome, CommandOutcome::noReply);
    EXPECT_EQ(device.stop().outcome, CommandOutcome::noReply);
    firmware().setFault(vdev::FaultMode::none);
    int count = 0;
    EXPECT_EQ(device.readSlotCount(count).outcome, CommandOutcome::replied);
    EXPECT_EQ(count, 42);
}

TEST_F(Commands, ReportsSentUnaskedAreDroppedBeforeARequest) {
    firmware().setSlotCount(76);
    for (int i = 0; i < 3; ++i)
        firmware().queueInputReport({0x05, uint8_t(0x10 + i)});
    int count = 0;
    EXPECT_EQ(device.readSlotCount(count).outcome, CommandOutcome::replied);
    EXPECT_EQ(count, 76);
}

TEST(Connect, FindsNoDeviceAndLaterLosesIt) {
    vdev::setDeviceCount(0);
    LumaStrand device;
    EXPECT_EQ(device.connect(), 0);
    EXPECT_FALSE(device.connected);
    EXPECT_EQ(device.connectFailure(), ConnectFailure::noDevice);

    // Listed but not openable, as without the udev rule: the system's error is kept.
    vdev::setDeviceCount(1);
    vdev::virtualDevice().setOpenable(false);
    EXPECT_EQ(device.connect(), 0);
    EXPECT_FALSE(device.connected);
    EXPECT_EQ(device.connectFailure(), ConnectFailure::cannotOpen);
    EXPECT_EQ(device.connectError(), EACCES);

    vdev::virtualDevice().setOpenable(true);
    EXPECT_EQ(device.connect(), 1);
    EXPECT_TRUE(device.connected);
    EXPECT_EQ(device.connectFailure(), ConnectFailure::none);

    // A failed second connect keeps `connected` but closes the device.
    vdev::setDeviceCount(0);
    EXPECT_EQ(device.connect(), 0);
    EXPECT_TRUE(device.connected);
}

// After a failed reconnect `connected` stays true with no light open: every command says so,
// rather than that the light went away, and sends nothing, even to a light plugged in again.
TEST(Connect, EveryCommandAfterAFailedReconnectFindsNoLightOpen) {
    vdev::setDeviceCount(1);
    LumaStrand device;
    ASSERT_EQ(device.connect(), 1);
    vdev::virtualDevice().setOpenable(false);
    ASSERT_EQ(device.connect(), 0);
    ASSERT_TRUE(device.connected);
    vdev::virtualDevice().setOpenable(true);
    vdev::virtualDevice().clearReceived();
    for (const CommandCase& c : commandCases) {
        SCOPED_TRACE(c.name);
        const CommandResult result = c.run(device);
        EXPECT_EQ(result.outcome, CommandOutcome::noLightOpen);
        EXPECT_FALSE(result.answered());
    }
    EXPECT_TRUE(vdev::virtualDevice().received().empty());
}

// Two programs (here two objects) on one light: the lock keeps each one's replies its own.
class SharedLight : public ::testing::Test {
protected:
    void SetUp() override {
        vdev::setDeviceCount(1);
        ASSERT_EQ(first.connect(), 1);
        ASSERT_EQ(second.connect(), 1);
    }
    static vdev::VirtualDevice& firmware() { return vdev::virtualDevice(); }

    LumaStrand first, second;
};

TEST_F(SharedLight, ACommandWhileAnotherHoldsTheLightSendsNothing) {
    LightHold held(first, std::chrono::milliseconds(0));
    ASSERT_TRUE(held.held());
    firmware().clearReceived();
    EXPECT_EQ(second.play().outcome, CommandOutcome::busy);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(LightHold(second, std::chrono::milliseconds(30)).held());
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30));
    EXPECT_TRUE(firmware().received().empty());
    EXPECT_EQ(first.play().outcome, CommandOutcome::replied);
}

TEST_F(SharedLight, TheNextHolderDropsWhatWasQueuedForTheLast) {
    firmware().setSlotCount(9);
    EXPECT_EQ(first.stop().outcome,
              CommandOutcome::replied); // its reply reached the second handle too
    int count = 0;
    EXPECT_EQ(second.readSlotCount(count).outcome, CommandOutcome::replied);
    EXPECT_EQ(count, 9);
}

// The first gives up on its reply after the command timeout and awaits it while it still holds
// the light; the second, which asks in between, waits and gets its own reply.
TEST_F(SharedLight, ALateReplyNeverReachesTheNextHolder) {
    firmware().setSlot(3, slotOf(3));
    firmware().setSlot(5, slotOf(5));
    firmware().setLatency(std::chrono::milliseconds(150));
    std::thread owing([&] {
        SlotData late{};
        EXPECT_EQ(first.readSlot(3, late).outcome, CommandOutcome::noReply);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    firmware().setLatency(std::chrono::milliseconds(5));
    SlotData data{};
    {
        LightHold hold(second, std::chrono::seconds(2));
        ASSERT_TRUE(hold.held());
        EXPECT_EQ(second.readSlot(5, data).outcome, CommandOutcome::replied);
    }
    owing.join();
    EXPECT_EQ(data, slotOf(5));
}

// Each LumaStrand owns its handle: listing and other lights leave an open light open.
TEST(SeveralLights, OpenAtOnceEachGetsItsOwnCommandsAndListingClosesNone) {
    vdev::setDeviceCount(2);
    LumaStrand first, second;
    ASSERT_EQ(first.connect("vdev:0"), 1);
    ASSERT_EQ(second.connect("vdev:1"), 1);
    const std::vector<ListedLight> listed = listLights();
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_TRUE(listed[0].opens && listed[1].opens);
    EXPECT_EQ(first.writeSlotCount(11).outcome, CommandOutcome::replied);
    EXPECT_EQ(second.writeSlotCount(22).outcome, CommandOutcome::replied);
    EXPECT_EQ(vdev::virtualDevice(0).slotCount(), 11);
    EXPECT_EQ(vdev::virtualDevice(1).slotCount(), 22);
    EXPECT_EQ(first.path(), "vdev:0");
    EXPECT_EQ(second.path(), "vdev:1");
}

} // namespace
