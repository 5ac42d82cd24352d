// hidapi's wait for a reply ends with an error when a signal handler runs during it; the virtual
// device does the same, so that tests see what a program that handles signals would get.
#include <cerrno>
#include <csignal>
#include <sys/time.h>

#include <gtest/gtest.h>
#include <hidapi.h>

#include "DeviceIds.h"
#include "VirtualDevice.h"

namespace {

void noteSignal(int) {}

TEST(VirtualDevice, AnInterruptedWaitForAReplyFails) {
    vdev::setDeviceCount(1);
    vdev::virtualDevice().setLatency(std::chrono::milliseconds(300));
    hid_device* device = hid_open(LUMASTRAND_VENDOR_ID, LUMASTRAND_PRODUCT_ID, nullptr);
    ASSERT_NE(device, nullptr);
    unsigned char request[33] = {0, 0x01};
    ASSERT_EQ(hid_write(device, request, sizeof request), int(sizeof request));

    struct sigaction action {};
    action.sa_handler = noteSignal; // no SA_RESTART, as a program catching Ctrl-C would set it
    struct sigaction previous {};
    sigaction(SIGALRM, &action, &previous);
    const itimerval inFiftyMs{{0, 0}, {0, 50'000}};
    setitimer(ITIMER_REAL, &inFiftyMs, nullptr);
    unsigned char reply[32];
    errno = 0;
    const int result = hid_read_timeout(device, reply, sizeof reply, 1000);
    const int error = errno;
    sigaction(SIGALRM, &previous, nullptr);

    EXPECT_EQ(result, -1);
    EXPECT_EQ(error, EINTR);
    // The reply still arrives for a later read, as it would from the light.
    EXPECT_EQ(hid_read_timeout(device, reply, sizeof reply, 1000), 32);
    hid_close(device);
    vdev::virtualDevice().setLatency(std::chrono::milliseconds(0));
}

} // namespace
