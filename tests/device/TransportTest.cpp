/*
 * Exercises hidOpen, hidSend, hidReceive and hidLastOpenSummary against vdev's virtual devices.
 * The fixture lists one virtual device before each test and closes every handle afterwards by
 * opening with max 0. Each test opens first, then addresses devices by number in the order they
 * were opened, and reads back what a device received or queues what it should return. Faults such
 * as no reply, latency, refusal to open and removal are set on the device before the transfer they
 * affect.
 */
#include <cerrno>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DeviceIds.h"
#include "HidTransport.h"
#include "VirtualDevice.h"

namespace {

// The tests read the result as the number of matching devices opened, up to max.
int openLights(int max) {
    return hidOpen(max, LUMASTRAND_VENDOR_ID, LUMASTRAND_PRODUCT_ID, LUMASTRAND_USAGE_PAGE,
                   LUMASTRAND_USAGE);
}

// Bytes 1, 2, 3 and so on, wrapping to 0 after 255, so each byte's value shows the position it
// came from.
std::vector<uint8_t> countingBytes(size_t length) {
    std::vector<uint8_t> bytes(length);
    for (size_t i = 0; i < length; ++i)
        bytes[i] = uint8_t(i + 1);
    return bytes;
}

// The payload's leading bytes as a fixed-size report, zero-filled when the payload is shorter, for
// comparing with what the device recorded.
vdev::Report firstBytes(const std::vector<uint8_t>& bytes) {
    vdev::Report report{};
    std::copy_n(bytes.begin(), std::min(bytes.size(), report.size()), report.begin());
    return report;
}

class Transport : public ::testing::Test {
protected:
    void SetUp() override { vdev::setDeviceCount(1); }
    // Max 0 closes whatever a test left open, so handles do not carry into the next test.
    void TearDown() override { hidOpen(0, 0, 0, 0, 0); }
};

TEST_F(Transport, SendPutsReportIdZeroBeforeThePayload) {
    ASSERT_EQ(openLights(1), 1);
    const auto payload = countingBytes(32);
    // The virtual device refuses a write whose first byte is not report ID 0.
    EXPECT_EQ(hidSend(0, payload.data(), 32, 100), 32);
    ASSERT_EQ(vdev::virtualDevice().received().size(), 1u);
    // The device records the payload alone, without the report ID byte hidSend puts in front of
    // it.
    EXPECT_EQ(vdev::virtualDevice().received()[0], firstBytes(payload));
}

TEST_F(Transport, LengthsAbove515AreRefusedWithoutTouchingTheDevice) {
    ASSERT_EQ(openLights(1), 1);
    vdev::VirtualDevice& device = vdev::virtualDevice();
    const auto payload = countingBytes(600);

    // Lengths of 516 and above fail with -1 before any write, and 515 is the largest length that
    // goes through.
    EXPECT_EQ(hidSend(0, payload.data(), 516, 100), -1);
    EXPECT_EQ(hidSend(0, payload.data(), 600, 100), -1);
    EXPECT_TRUE(device.received().empty());
    EXPECT_EQ(hidSend(0, payload.data(), 515, 100), 515);
    EXPECT_EQ(device.received().size(), 1u);

    std::vector<uint8_t> dest(600);
    EXPECT_EQ(hidReceive(0, dest.data(), 516, 100), -1);
    // The 516 read took nothing: the reply to the 515-byte write is still there.
    EXPECT_EQ(hidReceive(0, dest.data(), 515, 100), 32);
    // The reply's first byte echoes the payload's first byte, 1.
    EXPECT_EQ(dest[0], 1);
}

TEST_F(Transport, ReceiveCutsALongReportToTheCapacityAndLeavesTheRestOfDest) {
    ASSERT_EQ(openLights(1), 1);
    const auto report = countingBytes(32);
    vdev::virtualDevice().queueInputReport(report);

    std::vector<uint8_t> dest(32, 0xEE);
    // A 32-byte report read with capacity 10 returns 10 and fills only dest[0] to dest[9]; the
    // other 22 bytes keep their 0xEE fill.
    ASSERT_EQ(hidReceive(0, dest.data(), 10, 100), 10);
    EXPECT_EQ(std::vector<uint8_t>(dest.begin(), dest.begin() + 10),
              std::vector<uint8_t>(report.begin(), report.begin() + 10));
    EXPECT_EQ(std::vector<uint8_t>(dest.begin() + 10, dest.end()), std::vector<uint8_t>(22, 0xEE));
}

TEST_F(Transport, DeviceNumbersCountFromTheFirstOpenedDevice) {
    ASSERT_EQ(openLights(1), 1);
    const uint8_t payload[32] = {0x03};
    const struct {
        int num;
        int result;
    } cases[] = {{0, 32}, {-1, 32}, {-100, 32}, {1, -1}, {7, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(hidSend(c.num, payload, 32, 100), c.result) << "device " << c.num;
        uint8_t dest[32];
        EXPECT_EQ(hidReceive(c.num, dest, 32, 100), c.result) << "device " << c.num;
    }
}

TEST_F(Transport, OpenWithMaxZeroClosesThePreviousDevices) {
    ASSERT_EQ(openLights(1), 1);
    ASSERT_EQ(vdev::openHandleCount(), 1);
    // Max 0 opens nothing and also closes the handle left by the first open.
    EXPECT_EQ(openLights(0), 0);
    EXPECT_EQ(vdev::openHandleCount(), 0);
    const uint8_t payload[32] = {};
    EXPECT_EQ(hidSend(0, payload, 32, 100), -1);
}

TEST_F(Transport, SecondOpenThatFindsNothingLeavesNoDevice) {
    ASSERT_EQ(openLights(1), 1);
    // With no device listed the second open returns 0, and the handle from the first open is gone
    // as well.
    vdev::setDeviceCount(0);
    EXPECT_EQ(openLights(1), 0);
    EXPECT_EQ(vdev::openHandleCount(), 0);
    uint8_t report[32] = {};
    EXPECT_EQ(hidSend(0, report, 32, 100), -1);
    EXPECT_EQ(hidReceive(0, report, 32, 100), -1);
}

TEST_F(Transport, OfTwoMatchingDevicesMaxOneOpensTheFirst) {
    // With two matching devices, max 1 opens device 0 only, so number 1 fails until an open with
    // max 2.
    vdev::setDeviceCount(2);
    ASSERT_EQ(openLights(1), 1);
    const uint8_t payload[32] = {0x02};
    EXPECT_EQ(hidSend(0, payload, 32, 100), 32);
    EXPECT_EQ(hidSend(1, payload, 32, 100), -1);
    EXPECT_EQ(vdev::virtualDevice(0).received().size(), 1u);
    EXPECT_TRUE(vdev::virtualDevice(1).received().empty());

    ASSERT_EQ(openLights(2), 2);
    EXPECT_EQ(hidSend(1, payload, 32, 100), 32);
    EXPECT_EQ(vdev::virtualDevice(1).received().size(), 1u);
}

TEST_F(Transport, DeviceThatCannotBeOpenedIsSkippedAndCounted) {
    vdev::setDeviceCount(2);
    // Device 0 refuses to open, so number 0 reaches device 1; the summary counts both matches, the
    // one failure and its errno, EACCES.
    vdev::virtualDevice(0).setOpenable(false);
    ASSERT_EQ(openLights(1), 1);
    const uint8_t payload[32] = {0x02};
    EXPECT_EQ(hidSend(0, payload, 32, 100), 32);
    EXPECT_EQ(vdev::virtualDevice(1).received().size(), 1u);
    HidOpenSummary summary = hidLastOpenSummary();
    EXPECT_EQ(summary.matching, 2);
    EXPECT_EQ(summary.failed, 1);
    EXPECT_EQ(summary.lastError, EACCES);

    // With the only device refusing, the open returns 0 while the summary still records one match
    // and one failure.
    vdev::setDeviceCount(1);
    vdev::virtualDevice(0).setOpenable(false);
    EXPECT_EQ(openLights(1), 0);
    summary = hidLastOpenSummary();
    EXPECT_EQ(summary.matching, 1);
    EXPECT_EQ(summary.failed, 1);
    EXPECT_EQ(summary.lastError, EACCES);

    // The next open starts afresh: a light that opens leaves no failure behind, and no light
    // at all is told apart from one that would not open.
    vdev::virtualDevice(0).setOpenable(true);
    ASSERT_EQ(openLights(1), 1);
    summary = hidLastOpenSummary();
    EXPECT_EQ(summary.matching, 1);
    EXPECT_EQ(summary.failed, 0);
    EXPECT_EQ(summary.lastError, 0);
    vdev::setDeviceCount(0);
    EXPECT_EQ(openLights(1), 0);
    EXPECT_EQ(hidLastOpenSummary().matching, 0);
}

// Filters below 1 match anything; a device listed once per usage is opened once.
TEST_F(Transport, FiltersSelectDevicesAndEachPathOpensOnce) {
    // Device 0 matches all four filters; device 1 has the light's vendor and product under page
    // 0x0001, usage 0x0006; device 2 has another vendor; device 3 is listed under two usages, one
    // of them the light's.
    vdev::setDeviceCount(4);
    vdev::virtualDevice(1).setIdentity(LUMASTRAND_VENDOR_ID, LUMASTRAND_PRODUCT_ID,
                                       {{0x0001, 0x0006}});
    vdev::virtualDevice(2).setIdentity(0x1234, LUMASTRAND_PRODUCT_ID,
                                       {{LUMASTRAND_USAGE_PAGE, LUMASTRAND_USAGE}});
    vdev::virtualDevice(3).setIdentity(
        LUMASTRAND_VENDOR_ID, LUMASTRAND_PRODUCT_ID,
        {{0xFF00, 0x0001}, {LUMASTRAND_USAGE_PAGE, LUMASTRAND_USAGE}});
    const int v = LUMASTRAND_VENDOR_ID, p = LUMASTRAND_PRODUCT_ID;
    const int page = LUMASTRAND_USAGE_PAGE, usage = LUMASTRAND_USAGE;
    // Each case gives the filters, the count opened and the virtual devices that numbers 0, 1 and
    // on reach. Vendor alone drops device 2, page 0x0001 picks only device 1, usage alone drops
    // device 1, a vendor above 16 bits matches nothing, and max 3 stops after the first three.
    // Device 3 opens once, so four devices open with no filter.
    const struct {
        int max, vendor, product, usagePage, usage;
        int opened;
        std::vector<unsigned> devices;
    } cases[] = {
        {10, 0, 0, 0, 0, 4, {0, 1, 2, 3}},  {10, -1, -1, -1, -1, 4, {0, 1, 2, 3}},
        {10, v, 0, 0, 0, 3, {0, 1, 3}},     {10, 0, p, 0, 0, 4, {0, 1, 2, 3}},
        {10, v, p, page, usage, 2, {0, 3}}, {10, 0, 0, 0x0001, 0, 1, {1}},
        {10, 0, 0, 0xFF00, 0x0001, 1, {3}}, {10, 0, 0, 0, usage, 3, {0, 2, 3}},
        {10, 0, 0, page, 0x0001, 0, {}}, // page and usage must come from the same entry
        {10, v + 0x10000, 0, 0, 0, 0, {}},  {3, 0, 0, 0, 0, 3, {0, 1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "max " << c.max << " vendor " << c.vendor << " product " << c.product
                     << " page " << c.usagePage << " usage " << c.usage);
        // Lists are cleared per case, so each send is checked against this case alone.
        for (unsigned i = 0; i < 4; ++i)
            vdev::virtualDevice(i).clearReceived();
        ASSERT_EQ(hidOpen(c.max, c.vendor, c.product, c.usagePage, c.usage), c.opened);
        EXPECT_EQ(vdev::openHandleCount(), c.opened);
        // Device number n reaches the n-th accepted device in enumeration order.
        for (int num = 0; num < c.opened; ++num) {
            // The first byte carries the device number, so the device that records it shows which
            // number reached it.
            const uint8_t payload[32] = {uint8_t(num)};
            EXPECT_EQ(hidSend(num, payload, 32, 100), 32);
            const auto& got = vdev::virtualDevice(c.devices[size_t(num)]).received();
            ASSERT_EQ(got.size(), 1u) << "device number " << num;
            EXPECT_EQ(got[0][0], num);
        }
    }
}

TEST_F(Transport, ReadTimesOutAndTheNextTransferProceeds) {
    ASSERT_EQ(openLights(1), 1);
    vdev::VirtualDevice& device = vdev::virtualDevice();
    uint8_t request[32] = {0x05};
    uint8_t reply[32] = {};

    // With noReply the send succeeds, but the read returns 0 at its timeout rather than -1.
    device.setFault(vdev::FaultMode::noReply);
    EXPECT_EQ(hidSend(0, request, 32, 100), 32);
    EXPECT_EQ(hidReceive(0, reply, 32, 100), 0);

    // A reply slower than the timeout is missed, and read by a read that waits long enough.
    device.setFault(vdev::FaultMode::none);
    device.setLatency(std::chrono::milliseconds(30));
    EXPECT_EQ(hidSend(0, request, 32, 100), 32);
    // With 30 ms latency a 5 ms read returns 0, and a 100 ms read then gets the reply, whose first
    // byte echoes the request's 0x05.
    EXPECT_EQ(hidReceive(0, reply, 32, 5), 0);
    EXPECT_EQ(hidReceive(0, reply, 32, 100), 32);
    EXPECT_EQ(reply[0], 0x05);
    EXPECT_EQ(reply[1], 1);
}

TEST_F(Transport, RemovedDeviceFailsAndPrintsTheError) {
    ASSERT_EQ(openLights(1), 1);
    // With a count of 0 the device is gone from the very next transfer.
    vdev::virtualDevice().setFault(vdev::FaultMode::vanish, 0);
    uint8_t report[32] = {};
    // Each failing transfer prints "err", the errno and its message on standard output.
    const std::string line = "err " + std::to_string(ENODEV) + ": No such device\n";

    ::testing::internal::CaptureStdout();
    EXPECT_EQ(hidSend(0, report, 32, 100), -1);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), line);

    ::testing::internal::CaptureStdout();
    EXPECT_EQ(hidReceive(0, report, 32, 100), -1);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), line);

    // Plugging it in again does not revive the handle: only a new open does.
    vdev::virtualDevice().setPresent(true);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(hidSend(0, report, 32, 100), -1);
    ::testing::internal::GetCapturedStdout();
    // A fresh open makes a new handle, and sends go through again.
    ASSERT_EQ(openLights(1), 1);
    EXPECT_EQ(hidSend(0, report, 32, 100), 32);
}

} // namespace
