// The device layer through the system's hidapi: listing, opening, every command, a light that
// does not answer, one that is unplugged during an upload, and two lights at once.
#include "CommandCases.h"
#include "HidrawFixture.h"
#include "Lumastrand.h"
#include "SlotRecord.h"
#include "Transfer.h"

#include <cerrno>
#include <chrono>
#include <string>

namespace {

using Hidraw = HidrawTest<1>;
using TwoLights = HidrawTest<2>;

// The fixture makes one light, so the listing holds exactly one entry at /dev/hidraw0; connect()
// returning 1 counts as success, and path() then names the node it opened.
TEST_F(Hidraw, TheLightIsListedAndOpens) {
    const std::vector<ListedLight> listed = listLights();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].path, "/dev/hidraw0");
    EXPECT_TRUE(listed[0].opens);
    LumaStrand device;
    ASSERT_EQ(device.connect(), 1);
    EXPECT_EQ(device.path(), "/dev/hidraw0");
}

TEST_F(Hidraw, EachCommandSendsItsRequestAndGetsItsReply) {
    LumaStrand device;
    ASSERT_EQ(device.connect(), 1);
    for (const CommandCase& c : commandCases) {
        SCOPED_TRACE(c.name);
        // Cleared before each case so the size check below counts only this command's requests.
        light().clearReceived();
        EXPECT_EQ(c.run(device).outcome, CommandOutcome::replied);
        ASSERT_EQ(light().received().size(), 1u);
        EXPECT_EQ(light().received()[0], c.request);
    }
    // What the reads decode came from the light's memory, through the real read path.
    light().setSlot(75, exampleSlot);
    light().setSlotCount(42);
    SlotData read{};
    int count = 0;
    EXPECT_EQ(device.readSlot(75, read).outcome, CommandOutcome::replied);
    EXPECT_EQ(device.readSlotCount(count).outcome, CommandOutcome::replied);
    EXPECT_EQ(read, exampleSlot);
    EXPECT_EQ(count, 42);
}

TEST_F(Hidraw, ALightThatDoesNotAnswerTimesOutAndTheNextCommandWorks) {
    LumaStrand device;
    ASSERT_EQ(device.connect(), 1);
    light().setFault(vdev::FaultMode::noReply);
    SlotData data{};
    // Filled with 9s so the check below can tell that readSlot overwrote the buffer even though no
    // reply came.
    data.fill(9);
    EXPECT_EQ(device.readSlot(3, data).outcome, CommandOutcome::noReply);
    EXPECT_EQ(data, SlotData{}) << "the request's own bytes decode as zeros";
    // Clearing the fault shows the timeout left nothing behind: the very next command on the same
    // handle gets a reply carrying the new count.
    light().setFault(vdev::FaultMode::none);
    light().setSlotCount(7);
    int count = 0;
    EXPECT_EQ(device.readSlotCount(count).outcome, CommandOutcome::replied);
    EXPECT_EQ(count, 7);
}

TEST_F(Hidraw, ALightUnpluggedDuringAnUploadFailsItAndIsNoLongerListed) {
    LumaStrand device;
    ASSERT_EQ(device.connect(), 1);
    // Stop and ten slots go through; the eleventh slot's write finds the light gone.
    light().setFault(vdev::FaultMode::vanish, 11);
    SequenceTable table;
    const TransferResult result = uploadSequence(device, table);
    EXPECT_EQ(result.failedStep, TransferStep::writeSlot);
    // Slots count from 0, so the eleventh slot write is slot 10.
    EXPECT_EQ(result.slot, 10u);
    EXPECT_EQ(result.command.outcome, CommandOutcome::gone);
    EXPECT_EQ(result.command.error.code, ENODEV);
    // The hang-up at that write is permanent for the node, so a later command on the same handle
    // and a fresh listing both see the light gone.
    EXPECT_EQ(device.play().outcome, CommandOutcome::gone) << "the handle stays broken";
    EXPECT_TRUE(listLights().empty());
}

TEST_F(Hidraw, AnUnpluggedLightFailsTheReadThatWaitsForIt) {
    LumaStrand device;
    ASSERT_EQ(device.connect(), 1);
    // unplug hangs the node up and removes it from the testbed, so the open handle's play reports
    // gone and a fresh connect returns 0 with noDevice.
    lights->unplug(0);
    EXPECT_EQ(device.play().outcome, CommandOutcome::gone);
    LumaStrand again;
    EXPECT_EQ(again.connect(), 0);
    EXPECT_EQ(again.connectFailure(), ConnectFailure::noDevice);
}

// What a command met, as the real driver delivers it: a whole reply, none, a cut one, and an
// error of the system with its message.
TEST_F(Hidraw, EachCommandSaysWhatItMet) {
    LumaStrand device;
    ASSERT_EQ(device.connect(), 1);
    // Each row gives the fault mode, the count passed with it, the outcome expected and a length:
    // a short reply cut to 5 bytes expects 5, a whole one REPORT_SIZE. The vanish row is last
    // because a hung-up node never recovers, so any row after it would also meet gone.
    const FaultCase cases[] = {
        {"reply", vdev::FaultMode::none, 0, CommandOutcome::replied, int(REPORT_SIZE)},
        {"no reply", vdev::FaultMode::noReply, 0, CommandOutcome::noReply, 0},
        {"short reply", vdev::FaultMode::shortReply, 5, CommandOutcome::shortReply, 5},
        {"gone", vdev::FaultMode::vanish, 0, CommandOutcome::gone, 0},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        light().setFault(c.fault, c.faultCount);
        const CommandResult result = device.stop();
        expectOutcome(result, c);
        // rfind at position 0 is a prefix test: it gives 0 only when the error line starts with
        // "err ", the ENODEV number and ": ".
        if (c.outcome == CommandOutcome::gone) {
            EXPECT_EQ(result.error.code, ENODEV);
            EXPECT_EQ(
                transportErrorLine(result.error).rfind("err " + std::to_string(ENODEV) + ": ", 0),
                0u)
                << transportErrorLine(result.error);
        }
    }
}

TEST_F(Hidraw, ACommandWhileAnotherProgramHoldsTheLightIsBusyAndSendsNothing) {
    LumaStrand holder, other;
    ASSERT_EQ(holder.connect(), 1);
    ASSERT_EQ(other.connect(), 1);
    // A zero wait makes the hold succeed or fail at once; held() is asserted so the busy result
    // below comes from this hold and not from a failed one.
    const LightHold held(holder, std::chrono::milliseconds(0));
    ASSERT_TRUE(held.held());
    light().clearReceived();
    const CommandResult result = other.play();
    EXPECT_EQ(result.outcome, CommandOutcome::busy);
    EXPECT_FALSE(result.answered());
    // Busy is decided before anything reaches the light, so the model received no request at all.
    EXPECT_TRUE(light().received().empty());
}

TEST_F(Hidraw, UploadAndDownloadMoveTheWholeSequence) {
    LumaStrand device;
    ASSERT_EQ(device.connect(), 1);
    SequenceTable table;
    // Every value varies with the slot so a shifted or swapped slot shows as a mismatch: slot 17
    // sets LED 1 to red 1, green 1, blue 14.
    for (unsigned slot = 0; slot < SLOT_COUNT; ++slot)
        table.setColor(slot, slot % 8, slot % 16, (slot / 16) % 16, 15 - slot % 16);
    // One less than the table size, so the checks below show the active count itself travels
    // rather than the number of slots.
    table.setActiveSlots(int32_t(SLOT_COUNT - 1));
    ASSERT_TRUE(uploadSequence(device, table).ok());
    EXPECT_EQ(light().slotCount(), SLOT_COUNT - 1);
    EXPECT_TRUE(light().playing());

    SequenceTable downloaded;
    ASSERT_TRUE(downloadSequence(device, downloaded).ok());
    // The model's memory is the reference: each downloaded slot must equal what the light actually
    // holds.
    for (unsigned slot = 0; slot < SLOT_COUNT; ++slot)
        EXPECT_EQ(light().slot(slot), slotRecordOf(downloaded, slot)) << "slot " << slot;
    EXPECT_EQ(downloaded.getActiveSlots(), int32_t(SLOT_COUNT - 1));
}

// The two counts differ, so each check proves a request reached only the light whose path its
// handle opened.
TEST_F(TwoLights, BothAreListedAndEachIsDrivenAlone) {
    const std::vector<ListedLight> listed = listLights();
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[1].path, "/dev/hidraw1");
    LumaStrand first, second;
    ASSERT_EQ(first.connect("/dev/hidraw0"), 1);
    ASSERT_EQ(second.connect("/dev/hidraw1"), 1);
    EXPECT_EQ(first.writeSlotCount(3).outcome, CommandOutcome::replied);
    EXPECT_EQ(second.writeSlotCount(9).outcome, CommandOutcome::replied);
    EXPECT_EQ(light(0).slotCount(), 3);
    EXPECT_EQ(light(1).slotCount(), 9);
}

} // namespace
