// The light's socket against peers that are not well-behaved editors.
#include <chrono>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "LightFixtures.h"
#include "LightSocket.h"
#include "Lumastrand.h"

namespace {

Bytes request(std::initializer_list<uint8_t> leading) {
    Bytes report(33, 0);
    std::copy(leading.begin(), leading.end(), report.begin() + 1);
    return report;
}

class LightSocket : public ::testing::Test {
protected:
    TemporaryFolder folder;
    std::string path = (folder.path() / "light.sock").string();
    ThreadedLight light{path};
};

TEST_F(LightSocket, TakesJunkAndStaysUsable) {
    ASSERT_TRUE(light.listening);
    const vdev::StoredState before = light.device.storedState();
    {
        RawClient client(path);
        ASSERT_TRUE(client.connected());
        client.send({'Z', 1, 2, 3});               // not a message of ours
        client.send(Bytes(4000, vdev::MSG_WRITE)); // longer than any message: cut, refused
        EXPECT_EQ(client.receive()[0], vdev::MSG_WRITTEN);
        EXPECT_LT(client.write({0, CMD_READ_SLOT}), 0) << "a handle that was never opened";
        client.open();
        EXPECT_EQ(client.write({}), -1);                      // no report ID
        EXPECT_EQ(client.write({1, CMD_PLAY}), -1);           // a report ID the light lacks
        EXPECT_EQ(client.write({0, CMD_READ_SLOT_COUNT}), 2); // a short report
        EXPECT_EQ(client.reply().size(), 32u);
        EXPECT_EQ(client.write(request({CMD_WRITE_SLOT, 76, 0xFF, 0xFF})), 33);
        EXPECT_EQ(client.reply()[1], 76);
        EXPECT_EQ(client.write(request({0x55, 9})), 33); // a command the light does not know
        EXPECT_EQ(client.reply(), Bytes({0x55, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                         0,    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    }
    {
        // Gone in the middle of an exchange: the request is sent, its reply never read.
        RawClient client(path);
        client.open();
        client.send({vdev::MSG_WRITE, 0, CMD_READ_SLOT, 3});
    }
    RawClient editor(path);
    editor.open();
    EXPECT_EQ(editor.write(request({CMD_READ_SLOT_COUNT})), 33);
    EXPECT_EQ(editor.reply()[1], before.count);
    EXPECT_EQ(light.device.storedState().slots, before.slots);
}

// As on hidraw, a reply goes to every open handle, whoever asked: nothing in it says whose it is.
TEST_F(LightSocket, EveryOpenHandleGetsEveryReply) {
    RawClient first(path), second(path), notOpened(path);
    first.open();
    second.open();
    for (int round = 0; round < 5; ++round) {
        EXPECT_EQ(first.write(request({CMD_READ_SLOT, 4})), 33);
        EXPECT_EQ(first.reply()[0], CMD_READ_SLOT);
        EXPECT_EQ(second.reply()[0], CMD_READ_SLOT);
        EXPECT_EQ(second.write(request({CMD_READ_SLOT_COUNT})), 33);
        EXPECT_EQ(second.reply()[0], CMD_READ_SLOT_COUNT);
        EXPECT_EQ(first.reply()[0], CMD_READ_SLOT_COUNT);
    }
    EXPECT_TRUE(notOpened.receive(50).empty());
}

TEST_F(LightSocket, WithUsbTimingAReplyComesAMillisecondAfterItsRequest) {
    light.setUsbTiming(true);
    RawClient editor(path);
    editor.open();
    for (int round = 0; round < 5; ++round) {
        const auto sent = std::chrono::steady_clock::now();
        EXPECT_EQ(editor.write(request({CMD_READ_SLOT_COUNT})), 33);
        EXPECT_EQ(editor.reply()[0], CMD_READ_SLOT_COUNT);
        EXPECT_GE(std::chrono::steady_clock::now() - sent, std::chrono::milliseconds(1));
    }
}

TEST_F(LightSocket, UnpluggedItRefusesHandlesAndDropsOpenOnes) {
    RawClient editor(path);
    editor.open();
    light.window->pluggedBox()->click();
    ASSERT_TRUE(waitFor([&] { return !light.device.present(); }));
    // The open handle's socket is closed: the editor's next write fails.
    EXPECT_TRUE(editor.closedByLight());
    RawClient later(path);
    later.send({vdev::MSG_PLUGGED});
    EXPECT_EQ(later.receive(), (Bytes{vdev::MSG_PLUGGED, 0}));
    later.send({vdev::MSG_OPEN});
    EXPECT_EQ(later.receive(), (Bytes{vdev::MSG_OPEN, ENODEV, 0, 0, 0}));
}

} // namespace
