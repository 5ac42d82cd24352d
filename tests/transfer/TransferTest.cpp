// Whole-sequence transfers against the virtual device: what goes on the wire, the progress, and
// which step a failure names. The editor's tests check its bar and boxes on top of these.
#include <gtest/gtest.h>

#include <chrono>

#include "HidTransport.h"
#include "SlotRecord.h"
#include "TableCheck.h"
#include "Transfer.h"
#include "VirtualDevice.h"
#include "WorkedExample.h"

namespace {

using vdev::FaultMode;

// Each test starts with one virtual light connected and its list of received reports emptied, so
// the counts below cover only the test's own transfer.
class TransferTest : public ::testing::Test {
protected:
    void SetUp() override {
        vdev::setDeviceCount(1);
        ASSERT_EQ(light.connect(), 1);
        firmware().clearReceived();
    }

    // The shared virtual device whose received reports, slot count and faults the tests read and
    // set.
    static vdev::VirtualDevice& firmware() { return vdev::virtualDevice(); }

    LumaStrand light;
};

TEST(SlotRecord, ConvertsBothWaysWithTheWorkedExample) {
    SequenceTable table;
    // Stores the worked example slot, then reads it back three ways: as table colours and hold, as
    // a record equal to the original, and as preview colours.
    storeSlotRecord(table, exampleSlotIndex, exampleSlot);
    uint8_t red = 0, green = 0, blue = 0;
    table.getColor(exampleSlotIndex, 7, red, green, blue);
    EXPECT_EQ((std::array{red, green, blue}), (std::array<uint8_t, 3>{6, 7, 8}));
    EXPECT_EQ(table.getHold(exampleSlotIndex), 9);
    EXPECT_EQ(slotRecordOf(table, exampleSlotIndex), exampleSlot);
    EXPECT_EQ(previewColorsOf(table, exampleSlotIndex), exampleColors());
    // Outside the table the preview is black.
    EXPECT_EQ(previewColorsOf(table, -1), LedColors{});
    // Index -1 and index SLOT_COUNT are the nearest slots outside the table on each side; both
    // give all-black colours.
    EXPECT_EQ(previewColorsOf(table, int(SLOT_COUNT)), LedColors{});
}

TEST_F(TransferTest, UploadThenDownloadGivesTheTableBackAndReportsEachSlot) {
    const SequenceTable uploaded = distinctSlotsTable(23);
    std::vector<unsigned> progress;
    // The progress callback runs once per slot with a total of SLOT_COUNT, even though only 23
    // slots are active.
    ASSERT_TRUE(uploadSequence(light, uploaded, [&](unsigned done, unsigned total) {
                    EXPECT_EQ(total, SLOT_COUNT);
                    progress.push_back(done);
                }).ok());
    // 79 reports: one stop, 76 slot writes at indexes 1 to 76, the active count at index 77, and
    // play last.
    ASSERT_EQ(firmware().received().size(), 79u);
    EXPECT_EQ(firmware().received().front()[0], CMD_STOP);
    EXPECT_EQ(firmware().received()[1 + exampleSlotIndex][0], CMD_WRITE_SLOT);
    EXPECT_EQ(firmware().received()[77], (vdev::Report{CMD_WRITE_SLOT_COUNT, 23}));
    EXPECT_EQ(firmware().received().back(), vdev::Report{CMD_PLAY});
    EXPECT_TRUE(firmware().playing());
    ASSERT_EQ(progress.size(), SLOT_COUNT);
    EXPECT_EQ(progress.front(), 1u);
    EXPECT_EQ(progress.back(), SLOT_COUNT);

    // The download keeps the selection of the table it fills, and leaves the light stopped.
    SequenceTable downloaded;
    downloaded.selectCell(4, 4);
    firmware().clearReceived();
    ASSERT_TRUE(downloadSequence(light, downloaded).ok());
    // 78 reports and no play, so the light stays stopped after a download.
    EXPECT_EQ(firmware().received().size(), 78u);
    EXPECT_FALSE(firmware().playing());
    EXPECT_EQ(downloaded.isSelected(4, 4), 1);
    // The selection is checked and then cleared, since only the sequence should match the uploaded
    // table.
    downloaded.clearSelection();
    EXPECT_TRUE(sameTable(downloaded, uploaded));
}

struct FailureCase {
    const char* name;
    bool upload;
    FaultMode fault;
    // For vanish, the number of reports the device takes before it goes away; the shortReply case
    // with 8 is described as a reply of 8 of 32 bytes.
    int faultCount;
    int deviceCount; // active slot count the light holds before the download
    TransferStep step;
    unsigned slot;
    // Reports the device received before the transfer stopped.
    int requestsSent;
    const char* description;
};

// Lets gtest print a case by its name instead of its raw bytes.
void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class TransferFailureTest : public TransferTest,
                            public ::testing::WithParamInterface<FailureCase> {};

TEST_P(TransferFailureTest, NamesTheStepAndStopsThere) {
    const FailureCase& c = GetParam();
    // Sets the count the light will report on a download, then arms the fault.
    firmware().setSlotCount(uint8_t(c.deviceCount));
    firmware().setFault(c.fault, c.faultCount);
    SequenceTable table = distinctSlotsTable(5);
    // A selection is set so that the check that the table is untouched also covers the selection.
    table.selectCell(1, 1);
    const SequenceTable before = table;

    const TransferResult result =
        c.upload ? uploadSequence(light, table) : downloadSequence(light, table);

    EXPECT_EQ(result.failedStep, c.step);
    EXPECT_EQ(result.slot, c.slot);
    EXPECT_EQ(describeFailure(result), c.description);
    EXPECT_EQ(firmware().received().size(), size_t(c.requestsSent));
    EXPECT_TRUE(sameTable(table, before)) << "the caller's table is untouched";
}

// A vanish after 39 reports means the one request before the slots plus slots 0 to 37 arrive, so
// slot 38's request is the one that fails. The count cases send all 78 download requests and only
// then reject 0 or 77, yet the caller's table must still equal its copy.
INSTANTIATE_TEST_SUITE_P(
    Transfer, TransferFailureTest,
    ::testing::Values(FailureCase{"uploadNoReply", true, FaultMode::noReply, 0, 1,
                                  TransferStep::stop, 0, 1, "no reply to the stop command"},
                      FailureCase{"uploadVanishesAtSlot38", true, FaultMode::vanish, 39, 1,
                                  TransferStep::writeSlot, 38, 39,
                                  "the light went away during the write of slot 38"},
                      FailureCase{"downloadVanishesAtSlot38", false, FaultMode::vanish, 39, 1,
                                  TransferStep::readSlot, 38, 39,
                                  "the light went away during the read of slot 38"},
                      FailureCase{"downloadShortReplies", false, FaultMode::shortReply, 8, 1,
                                  TransferStep::readSlot, 0, 2,
                                  "a short reply (8 of 32 bytes) to the read of slot 0"},
                      FailureCase{"downloadCountZero", false, FaultMode::none, 0, 0,
                                  TransferStep::readCount, 0, 78,
                                  "the light holds an active slot count of 0, not 1..76"},
                      FailureCase{"downloadCountAbove76", false, FaultMode::none, 0, 77,
                                  TransferStep::readCount, 0, 78,
                                  "the light holds an active slot count of 77, not 1..76"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TransferTest, UploadTakesShortRepliesAsAnswers) {
    // As the editor always has: only a write that gets no reply at all stops the upload.
    firmware().setFault(FaultMode::shortReply, 1);
    // A short reply to the first request does not stop the upload; all 79 reports still go out.
    EXPECT_TRUE(uploadSequence(light, distinctSlotsTable(3)).ok());
    EXPECT_EQ(firmware().received().size(), 79u);
}

// A transfer that cannot send anything says why: another program holds the light, or a failed
// reconnect left no light open (which is not a light that went away).
TEST_F(TransferTest, ATransferThatCannotSendSaysWhy) {
    {
        LumaStrand otherProgram;
        ASSERT_EQ(otherProgram.connect(), 1);
        // A second connection takes the hold at once, with a 0 ms wait, and keeps it until the
        // block ends.
        const LightHold held(otherProgram, std::chrono::milliseconds(0));
        ASSERT_TRUE(held.held());
        SequenceTable table;
        const TransferResult busy = downloadSequence(light, table);
        EXPECT_EQ(busy.command.outcome, CommandOutcome::busy);
        EXPECT_EQ(describeFailure(busy), "the light is busy: another program is using it");
    }
    // The device now refuses to open, so reconnecting leaves the light with no open device.
    firmware().setOpenable(false);
    ASSERT_EQ(light.connect(), 0);
    const TransferResult closed = uploadSequence(light, distinctSlotsTable(3));
    EXPECT_EQ(closed.failedStep, TransferStep::stop);
    EXPECT_EQ(closed.command.outcome, CommandOutcome::noLightOpen);
    EXPECT_EQ(describeFailure(closed),
              "no light open (it could not be opened again): nothing sent for the stop command");
    // Neither the busy download nor the closed upload put any report on the wire.
    EXPECT_TRUE(firmware().received().empty());
}

} // namespace
