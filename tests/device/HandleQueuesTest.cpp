// The simulated device queues input as hidraw does: every report to every open handle, each
// handle holding at most 64 unread and dropping newer ones.
#include <gtest/gtest.h>

#include "VirtualDevice.h"

namespace {

// Each test starts with one virtual device; read fetches one report into a zeroed 32-byte buffer
// and keeps its first byte, and unread empties a handle's queue, counting until a read gives 0 or
// less.
class HandleQueues : public ::testing::Test {
protected:
    void SetUp() override { vdev::setDeviceCount(1); }

    static vdev::VirtualDevice& device() { return vdev::virtualDevice(); }

    static int read(uint64_t handle, uint8_t& first) {
        uint8_t report[32] = {};
        const int n = device().readReport(handle, report, sizeof report, 0).result;
        first = report[0];
        return n;
    }
    static int unread(uint64_t handle) {
        uint8_t first;
        int count = 0;
        while (read(handle, first) > 0)
            ++count;
        return count;
    }
};

TEST_F(HandleQueues, AReplyReachesEveryOpenHandleAndNoClosedOne) {
    const uint64_t asking = device().openHandle();
    const uint64_t other = device().openHandle();
    const uint64_t closed = device().openHandle();
    device().closeHandle(closed);
    // Byte 0 is the report number; the reply echoes the command in its first byte.
    const uint8_t request[] = {0, CMD_READ_SLOT_COUNT};
    ASSERT_EQ(device().writeReport(asking, request, sizeof request).result, 2);
    uint8_t first = 0;
    EXPECT_EQ(read(asking, first), 32);
    EXPECT_EQ(first, CMD_READ_SLOT_COUNT);
    EXPECT_EQ(read(other, first), 32);
    EXPECT_EQ(first, CMD_READ_SLOT_COUNT);
    // A closed handle's read fails with -1 instead of returning an empty queue.
    EXPECT_EQ(device().readReport(closed, &first, 1, 0).result, -1);
}

// Of the 70 reports only 0 to 63 fit in idle's queue; late opens after them, so it holds just
// 0xEE, showing a handle receives only reports queued while it is open.
TEST_F(HandleQueues, AFullQueueDropsTheNewestAndLeavesOtherHandlesTheirRoom) {
    const uint64_t idle = device().openHandle();
    for (int i = 0; i < 70; ++i)
        device().queueInputReport({uint8_t(i)});
    const uint64_t late = device().openHandle();
    device().queueInputReport({0xEE});
    // The idle handle kept the first 64 in order; the 0xEE report found it full.
    uint8_t first = 0;
    for (int i = 0; i < 64; ++i) {
        ASSERT_EQ(read(idle, first), 1);
        ASSERT_EQ(first, i);
    }
    EXPECT_EQ(unread(idle), 0);
    ASSERT_EQ(read(late, first), 1);
    EXPECT_EQ(first, 0xEE);
}

// With lateReply the first read finds nothing and returns 0, yet one reply then waits on each
// handle, the one that asked and the other.
TEST_F(HandleQueues, ALateReplyReachesEveryHandle) {
    const uint64_t asking = device().openHandle();
    const uint64_t other = device().openHandle();
    device().setFault(vdev::FaultMode::lateReply);
    const uint8_t request[] = {0, CMD_PLAY};
    ASSERT_EQ(device().writeReport(asking, request, sizeof request).result, 2);
    uint8_t first = 0;
    EXPECT_EQ(read(asking, first), 0);
    EXPECT_EQ(unread(other), 1);
    EXPECT_EQ(unread(asking), 1);
}

} // namespace
