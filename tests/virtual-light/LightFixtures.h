#pragma once

#include <cstring>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

#include "LightServerThread.h"
#include "LightSocket.h"
#include "LightWindow.h"
#include "TemporaryFolder.h"
#include "Unit1.h"
#include "VirtualDevice.h"

using Bytes = std::vector<uint8_t>;

// A peer on the light's socket that speaks its messages by hand.
class RawClient {
public:
    explicit RawClient(const std::string& path) : fd(vdev::connectToLight(path, 1000).fd) {}
    ~RawClient() {
        if (fd >= 0)
            ::close(fd);
    }
    bool connected() const { return fd >= 0; }
    // Whether the light answers "plugged in?" (without failing the test when it does not).
    bool answers() {
        const uint8_t question = vdev::MSG_PLUGGED;
        if (::send(fd, &question, 1, MSG_NOSIGNAL) != 1)
            return false;
        // Other handles' replies reach an open handle too; they may come first.
        Bytes answer = receive();
        while (!answer.empty() && answer[0] == vdev::MSG_INPUT)
            answer = receive();
        return answer.size() == 2 && answer[0] == vdev::MSG_PLUGGED;
    }
    void send(const Bytes& message) {
        ASSERT_EQ(::send(fd, message.data(), message.size(), MSG_NOSIGNAL),
                  ssize_t(message.size()));
    }
    // The next message, or nothing when none comes within the time (the light runs on its own
    // thread, so this may block).
    Bytes receive(int timeoutMs = 2000) {
        pollfd waiting{fd, POLLIN, 0};
        if (::poll(&waiting, 1, timeoutMs) != 1)
            return {};
        Bytes message(2048);
        const ssize_t n = ::recv(fd, message.data(), message.size(), 0);
        message.resize(n > 0 ? size_t(n) : 0);
        return message;
    }
    // Whether the light closed the connection (rather than just not answering).
    bool closedByLight(int timeoutMs = 2000) {
        pollfd waiting{fd, POLLIN, 0};
        uint8_t byte;
        return ::poll(&waiting, 1, timeoutMs) == 1 && ::recv(fd, &byte, 1, 0) == 0;
    }
    // A write of `report` (report ID first) and its acknowledgement's result.
    int32_t write(const Bytes& report) {
        Bytes message{vdev::MSG_WRITE};
        message.insert(message.end(), report.begin(), report.end());
        send(message);
        const Bytes answer = receive();
        int32_t result = -2;
        if (answer.size() >= 9 && answer[0] == vdev::MSG_WRITTEN)
            std::memcpy(&result, answer.data() + 1, sizeof result);
        return result;
    }
    Bytes reply() {
        const Bytes message = receive();
        return message.empty() || message[0] != vdev::MSG_INPUT
                   ? Bytes{}
                   : Bytes(message.begin() + 1, message.end());
    }
    void open() {
        send({vdev::MSG_OPEN});
        EXPECT_EQ(receive(), (Bytes{vdev::MSG_OPEN, 0, 0, 0, 0}));
    }

private:
    int fd;
};

// Sets an environment variable for the life of the object.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value);
    ~ScopedVariable();

private:
    std::string name;
    std::string previous;
    bool hadValue;
};

// Runs the event loop until `done` holds or `timeoutMs` passes; returns `done()`.
bool waitFor(const std::function<bool()>& done, int timeoutMs = 5000);

// The light program in a child process, with its socket and memory in `folder` (runtime/ and
// state/); `extraEnvironment` may override those. Ended with SIGTERM (SIGKILL if it does not end)
// when the object goes. `fileLimit`, when not 0, is the number of file descriptors it may have
// open.
class LightProcess {
public:
    explicit LightProcess(const std::filesystem::path& folder,
                          std::vector<std::string> extraEnvironment = {}, int fileLimit = 0);
    ~LightProcess();

    void signal(int number);

    // Waits, up to a bound, until the light answers on its socket.
    bool waitUntilListening();
    // Waits for the process to end by itself; its exit code, or -1 if it did not end in time.
    int waitForExit(int timeoutMs = 5000);
    std::filesystem::path socketPath() const;
    std::filesystem::path memoryFile() const;
    std::string errorOutput() const;

private:
    std::filesystem::path folder;
    pid_t pid = -1;
};

// The light in this process: the socket served on a thread of its own (as the editor, on the
// main thread, waits for its replies) and the window on the main thread.
class ThreadedLight {
public:
    explicit ThreadedLight(const std::string& socketPath);

    void setUsbTiming(bool on) { served.setUsbTiming(on); }

    vdev::VirtualDevice device;
    LightServerThread served;
    std::unique_ptr<LightWindow> window;
    const bool listening;
};

// The editor's main window in this process, its device forwarded to a light that the test starts
// with its socket in `folder` (runtime/).
class EditorOnLight : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    TemporaryFolder folder;
    ScopedVariable runtime{"XDG_RUNTIME_DIR", (folder.path() / "runtime").string()};
    std::unique_ptr<TForm1> form;
};
