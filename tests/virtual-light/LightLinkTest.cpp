// The link between the editor's hidapi functions and a light that misbehaves: it never hangs the
// editor, never hands it another device, and keeps unread input as bounded as hidraw does.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <hidapi.h>
#include <sys/un.h>
#include <thread>

#include "ChildProcess.h"
#include "DeviceIds.h"
#include "HidTransport.h"
#include "LightFixtures.h"
#include "LightForwarding.h"
#include "LightSocket.h"
#include "Lumastrand.h"

namespace fs = std::filesystem;

namespace {

// A light speaking the socket's messages from a thread: it answers "plugged in?" and opens at
// once, sends `flood` unasked reports on every handle it opens (heeding no limit), and
// acknowledges the n-th write with result n, the first after `firstAckDelay`. Each write's reply
// echoes its payload.
class FakeLight {
public:
    FakeLight(const std::string& path, int flood, std::chrono::milliseconds firstAckDelay)
        : flood(flood), firstAckDelay(firstAckDelay) {
        listenFd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        EXPECT_EQ(::bind(listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(::listen(listenFd, 16), 0);
        thread = std::thread([this] { serve(); });
    }
    ~FakeLight() {
        stopping = true;
        thread.join();
        for (const pollfd& peer : peers)
            if (peer.fd >= 0)
                ::close(peer.fd);
    }

    // Whether a handle was opened and flooded.
    bool hasFlooded() const { return flooded; }

private:
    void serve() {
        peers.push_back({listenFd, POLLIN, 0});
        while (!stopping) {
            if (::poll(peers.data(), peers.size(), 10) <= 0)
                continue;
            for (size_t i = 1; i < peers.size(); ++i)
                if (peers[i].revents & (POLLIN | POLLHUP))
                    answer(peers[i]);
            if (peers[0].revents & POLLIN)
                if (const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC); fd >= 0)
                    peers.push_back({fd, POLLIN, 0});
        }
    }

    void answer(pollfd& peer) {
        Bytes message(1024);
        const ssize_t n = ::recv(peer.fd, message.data(), message.size(), MSG_DONTWAIT);
        if (n <= 0) {
            ::close(peer.fd);
            peer.fd = -1; // poll skips it from now on
            return;
        }
        message.resize(size_t(n));
        if (message[0] == vdev::MSG_PLUGGED)
            sendTo(peer.fd, {vdev::MSG_PLUGGED, 1});
        if (message[0] == vdev::MSG_OPEN) {
            sendTo(peer.fd, {vdev::MSG_OPEN, 0, 0, 0, 0});
            for (int i = 0; i < flood; ++i)
                sendTo(peer.fd, Bytes(33, vdev::MSG_INPUT));
            flooded = true;
        }
        if (message[0] == vdev::MSG_WRITE && message.size() >= 2) {
            const int32_t number = ++writes;
            if (number == 1)
                std::this_thread::sleep_for(firstAckDelay);
            Bytes acknowledgement{vdev::MSG_WRITTEN};
            acknowledgement.resize(9, 0);
            std::memcpy(acknowledgement.data() + 1, &number, sizeof number);
            sendTo(peer.fd, acknowledgement);
            // Sized at once: GCC 12 takes an insert into a one-byte vector for an overflow.
            Bytes reply(message.size() - 1, vdev::MSG_INPUT);
            std::copy(message.begin() + 2, message.end(), reply.begin() + 1);
            sendTo(peer.fd, reply);
        }
    }

    static void sendTo(int fd, const Bytes& message) {
        ::send(fd, message.data(), message.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    }

    const int flood;
    const std::chrono::milliseconds firstAckDelay;
    std::atomic<bool> flooded{false};
    int listenFd = -1;
    std::vector<pollfd> peers;
    std::atomic<bool> stopping{false};
    int32_t writes = 0;
    std::thread thread;
};

class LinkFixture {
protected:
    LinkFixture() { fs::create_directories(folder.path() / "runtime"); }

    fs::path socketPath() const { return folder.path() / "runtime/lumastrand-light.sock"; }

    TemporaryFolder folder;
    ScopedVariable runtime{"XDG_RUNTIME_DIR", (folder.path() / "runtime").string()};
};

// --- Lights that are there but do not take the editor: Connect finds no device. ---

// An editor process with the preloaded library, which would serve its own simulated device if
// it took the light for absent: then the read would succeed.
ChildResult readFromEditor(const fs::path& folder) {
    return runChild(
        {MEMORY_CLIENT, "read", "0"},
        preloadedEnvironment(VIRTUAL_DEVICE_LIBRARY, folder / "runtime", folder / "editor-state"),
        std::chrono::seconds(5));
}

constexpr int NO_DEVICE = 2; // the memory client's exit code when Connect finds nothing

// A light in some state where it takes no new editor; `release` undoes that.
struct UnreachableLight {
    virtual ~UnreachableLight() = default;
    virtual void release() = 0;
    // Whether an editor that had the light before still gets answers (checked after release for
    // a light that answers nobody meanwhile).
    virtual bool servesEarlierEditor() = 0;
};

class StoppedLight : public UnreachableLight {
public:
    explicit StoppedLight(const fs::path& folder) : light(folder) {
        EXPECT_TRUE(light.waitUntilListening()) << light.errorOutput();
        earlier = std::make_unique<RawClient>(light.socketPath().string());
        earlier->open();
        light.signal(SIGSTOP);
    }
    ~StoppedLight() override { light.signal(SIGCONT); }
    void release() override { light.signal(SIGCONT); }
    bool servesEarlierEditor() override { return earlier->answers(); }

private:
    LightProcess light;
    std::unique_ptr<RawClient> earlier;
};

// Holds editors until the light refuses the next one (its client limit, or its file limit).
class FullLight : public UnreachableLight {
public:
    explicit FullLight(const fs::path& folder, int fileLimit = 0) : light(folder, {}, fileLimit) {
        EXPECT_TRUE(light.waitUntilListening()) << light.errorOutput();
        for (size_t i = 0; i <= LightServer::CLIENT_LIMIT; ++i) {
            auto client = std::make_unique<RawClient>(light.socketPath().string());
            if (!client->answers()) {
                refused = client->closedByLight();
                break;
            }
            held.push_back(std::move(client));
        }
        EXPECT_TRUE(refused) << "the light took " << held.size() << " editors and then none";
    }
    // Two places, as an editor's Connect asks on one connection and opens on another, and the
    // light may see the first close only after the second arrives; and room for the light to
    // open its kept memory and the memory's lock file while it answers.
    void release() override {
        held.resize(held.size() - 4);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    bool servesEarlierEditor() override { return held.front()->answers(); }

    size_t heldCount() const { return held.size(); }

private:
    LightProcess light;
    std::vector<std::unique_ptr<RawClient>> held;
    bool refused = false;
};

struct UnreachableCase {
    const char* name;
    std::function<std::unique_ptr<UnreachableLight>(const fs::path&)> start;
    int connects; // more than the light's queue of 16 waiting connections for a stopped light
};

// Names the case in test listings.
std::ostream& operator<<(std::ostream& out, const UnreachableCase& row) {
    return out << row.name;
}

class LightTakingNoEditor : public LinkFixture, public ::testing::TestWithParam<UnreachableCase> {};

TEST_P(LightTakingNoEditor, CountsAsUnpluggedAndNeverAsAnotherDevice) {
    const auto light = GetParam().start(folder.path());
    for (int i = 0; i < GetParam().connects; ++i) {
        const ChildResult run = readFromEditor(folder.path());
        ASSERT_EQ(run.exitCode, NO_DEVICE)
            << "connect " << i << " took " << run.elapsedMs << " ms and printed: " << run.output;
    }
    EXPECT_FALSE(fs::exists(folder.path() / "editor-state")) << "the editor's own device served";

    light->release();
    const ChildResult run = readFromEditor(folder.path());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.rfind("count 12 ", 0), 0u) << "the light's default memory: " << run.output;
    EXPECT_TRUE(light->servesEarlierEditor());
}

INSTANTIATE_TEST_SUITE_P(
    Link, LightTakingNoEditor,
    ::testing::Values(
        UnreachableCase{
            "Stopped",
            [](const fs::path& folder) { return std::make_unique<StoppedLight>(folder); }, 20},
        UnreachableCase{"AtItsClientLimit",
                        [](const fs::path& folder) { return std::make_unique<FullLight>(folder); },
                        3},
        // Few enough descriptors that they run out before the client limit is reached.
        UnreachableCase{"OutOfFileDescriptors",
                        [](const fs::path& folder) {
                            auto light = std::make_unique<FullLight>(folder, 40);
                            EXPECT_LT(light->heldCount(), LightServer::CLIENT_LIMIT);
                            return light;
                        },
                        3}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Lights that take a write but do not acknowledge it in time: a stalled device. ---

hid_device* openLightHandle() {
    hid_device_info* listed = hid_enumerate(0, 0);
    hid_device* handle = listed ? hid_open_path(listed->path) : nullptr;
    hid_free_enumeration(listed);
    return handle;
}

Bytes reportFor(uint8_t command) {
    Bytes report(33, 0);
    report[1] = command;
    report[2] = 3;
    return report;
}

struct StallCase {
    const char* name;
    bool stopProcess; // else a light that acknowledges the first write after 300 ms
    int secondWriteResult;
};

// Names the case in test listings.
std::ostream& operator<<(std::ostream& out, const StallCase& row) {
    return out << row.name;
}

class LightNotAcknowledging : public LinkFixture, public ::testing::TestWithParam<StallCase> {
protected:
    static void SetUpTestSuite() { vdev::forwardToLight(); }
};

TEST_P(LightNotAcknowledging, FailsTheWriteAsAStalledDeviceAndCarriesOnAfterwards) {
    std::unique_ptr<LightProcess> process;
    std::unique_ptr<FakeLight> slow;
    if (GetParam().stopProcess) {
        process = std::make_unique<LightProcess>(folder.path());
        ASSERT_TRUE(process->waitUntilListening()) << process->errorOutput();
    } else {
        slow =
            std::make_unique<FakeLight>(socketPath().string(), 0, std::chrono::milliseconds(300));
    }
    hid_device* handle = openLightHandle();
    ASSERT_NE(handle, nullptr);
    if (process)
        process->signal(SIGSTOP);

    const Bytes first = reportFor(CMD_READ_SLOT_COUNT);
    errno = 0;
    EXPECT_EQ(hid_write(handle, first.data(), first.size()), -1);
    EXPECT_EQ(errno, ETIMEDOUT);
    EXPECT_STREQ(hid_error(handle), L"Connection timed out");

    if (process)
        process->signal(SIGCONT);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    // The late acknowledgement is the first write's, not the second's; the late reply waits
    // like a real device's.
    const Bytes second = reportFor(CMD_READ_SLOT);
    EXPECT_EQ(hid_write(handle, second.data(), second.size()), GetParam().secondWriteResult);
    uint8_t reply[32] = {};
    ASSERT_GT(hid_read_timeout(handle, reply, sizeof reply, 1000), 0);
    EXPECT_EQ(reply[0], CMD_READ_SLOT_COUNT);
    ASSERT_GT(hid_read_timeout(handle, reply, sizeof reply, 1000), 0);
    EXPECT_EQ(reply[0], CMD_READ_SLOT);
    EXPECT_EQ(hid_read_timeout(handle, reply, sizeof reply, 0), 0);
    hid_close(handle);
}

INSTANTIATE_TEST_SUITE_P(Link, LightNotAcknowledging,
                         ::testing::Values(StallCase{"Slow", false, 2},
                                           StallCase{"StoppedAfterOpening", true, 33}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Lights that send reports nobody asked for: at most 64 wait unread, as in hidraw. ---

class FloodingLight : public LinkFixture, public ::testing::Test {
protected:
    static void SetUpTestSuite() { vdev::forwardToLight(); }

    // A handle of the numbered list beside the editor's, to count what reaches a handle.
    static void openCounter() {
        ASSERT_EQ(hidOpen(1, LUMASTRAND_VENDOR_ID, LUMASTRAND_PRODUCT_ID, LUMASTRAND_USAGE_PAGE,
                          LUMASTRAND_USAGE),
                  1);
    }
    static int readableReports() {
        uint8_t report[32];
        int count = 0;
        while (hidReceive(0, report, sizeof report, 0) > 0 && count < 1000)
            ++count;
        return count;
    }
};

TEST_F(FloodingLight, KeepsAtMost64AndTheEditorsDrainCopes) {
    ThreadedLight light(socketPath().string());
    ASSERT_TRUE(light.listening);
    LumaStrand editor;
    ASSERT_EQ(editor.connect(), 1);
    openCounter();
    const auto flood = [&] {
        QMetaObject::invokeMethod(
            light.served.server(),
            [&] {
                for (int i = 0; i < 500; ++i)
                    light.served.server()->sendInputReport(Bytes(32, uint8_t(0xA0 + i % 16)));
            },
            Qt::BlockingQueuedConnection);
    };

    flood();
    EXPECT_EQ(readableReports(), vdev::UNREAD_REPORT_LIMIT);
    flood();
    for (uint8_t slot = 0; slot < 76; ++slot) {
        SlotData data{};
        ASSERT_EQ(editor.readSlot(slot, data).outcome, CommandOutcome::replied) << int(slot);
        const vdev::SlotValues stored = light.device.slot(slot);
        ASSERT_TRUE(std::equal(data.begin(), data.end(), stored.begin())) << int(slot);
    }
}

TEST_F(FloodingLight, ThatIgnoresTheLimitStillLeavesAtMost64ToRead) {
    FakeLight light(socketPath().string(), 1000, std::chrono::milliseconds(0));
    openCounter();
    ASSERT_TRUE(waitFor([&] { return light.hasFlooded(); }));
    EXPECT_EQ(readableReports(), vdev::UNREAD_REPORT_LIMIT);
}

} // namespace
