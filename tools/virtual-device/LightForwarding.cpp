#include "LightForwarding.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#include "LightSocket.h"
#include "RemoteLight.h"

namespace vdev {
namespace {

using Message = std::vector<uint8_t>;
using Clock = std::chrono::steady_clock;

// How long the light may take to answer a question; it answers from its event loop at once.
constexpr int ANSWER_TIMEOUT_MS = 2000;
constexpr size_t LARGEST_MESSAGE = 1024;

std::atomic<bool> lightSeen{false};

Transfer removed() {
    return {-1, ENODEV, L"No such device"};
}

bool sendMessage(int fd, const Message& message) {
    return ::send(fd, message.data(), message.size(), MSG_NOSIGNAL) == ssize_t(message.size());
}

// 1 with a message, 0 on timeout, -1 when the light closed the socket or it failed.
int receiveMessage(int fd, int timeoutMs, Message& message) {
    pollfd waiting{fd, POLLIN, 0};
    int ready;
    do
        ready = ::poll(&waiting, 1, timeoutMs);
    while (ready < 0 && errno == EINTR);
    if (ready == 0)
        return 0;
    message.resize(LARGEST_MESSAGE);
    const ssize_t n = ready < 0 ? -1 : ::recv(fd, message.data(), message.size(), 0);
    if (n <= 0)
        return -1;
    message.resize(size_t(n));
    return 1;
}

int32_t readInt(const Message& message, size_t at) {
    int32_t value = 0;
    if (message.size() >= at + sizeof value)
        std::memcpy(&value, message.data() + at, sizeof value);
    return value;
}

class Connection {
public:
    explicit Connection(int fd) : fd(fd) {}
    ~Connection() {
        if (fd >= 0)
            ::close(fd);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool valid() const { return fd >= 0; }

    // Sends `question` and waits for the answer of kind `kind`; input reports that come first
    // are kept for read.
    bool ask(const Message& question, uint8_t kind, Message& answer) {
        if (!sendMessage(fd, question))
            return false;
        const auto deadline = Clock::now() + std::chrono::milliseconds(ANSWER_TIMEOUT_MS);
        while (true) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0 || receiveMessage(fd, int(left.count()), answer) <= 0)
                return false;
            if (!answer.empty() && answer[0] == kind)
                return true;
            keep(answer);
        }
    }

    Transfer read(uint8_t* dest, size_t length, int timeoutMs) {
        const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        while (input.empty()) {
            int wait = -1;
            if (timeoutMs >= 0) {
                wait = int(
                    std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now())
                        .count());
                wait = wait < 0 ? 0 : wait;
            }
            Message message;
            const int got = receiveMessage(fd, wait, message);
            if (got < 0)
                return removed();
            if (got == 0)
                return {0, 0, {}};
            keep(message);
        }
        const Message report = std::move(input.front());
        input.pop_front();
        const size_t n = std::min(length, report.size());
        std::copy_n(report.begin(), n, dest);
        return {int(n), 0, {}};
    }

private:
    void keep(const Message& message) {
        if (!message.empty() && message[0] == MSG_INPUT)
            input.emplace_back(message.begin() + 1, message.end());
    }

    int fd;
    std::deque<Message> input;
};

class SocketHandle : public RemoteHandle {
public:
    explicit SocketHandle(int fd) : connection(fd) {}

    // 0 when the light took the handle, else why not (ENODEV: it is unplugged).
    int open() {
        Message answer;
        if (!connection.ask({MSG_OPEN}, MSG_OPEN, answer) || answer.size() < 5)
            return ENODEV;
        return readInt(answer, 1);
    }

    Transfer write(const uint8_t* data, size_t length) override {
        if (!alive)
            return removed();
        Message request{MSG_WRITE};
        request.insert(request.end(), data, data + length);
        Message answer;
        if (!connection.ask(request, MSG_WRITTEN, answer))
            return lost();
        Transfer result{readInt(answer, 1), readInt(answer, 5), {}};
        for (size_t at = 9; at + sizeof(wchar_t) <= answer.size(); at += sizeof(wchar_t)) {
            wchar_t c;
            std::memcpy(&c, answer.data() + at, sizeof c);
            result.errorText += c;
        }
        return result;
    }

    Transfer read(uint8_t* dest, size_t length, int timeoutMs) override {
        if (!alive)
            return removed();
        const Transfer result = connection.read(dest, length, timeoutMs);
        return result.result < 0 ? lost() : result;
    }

private:
    // A light that goes away is a device that was unplugged; it never comes back on this handle.
    Transfer lost() {
        alive = false;
        return removed();
    }

    Connection connection;
    bool alive = true;
};

int connectNow() {
    std::string error;
    return connectToLight(lightSocketPath(error));
}

std::optional<bool> lightPlugged() {
    Connection connection(connectNow());
    Message answer;
    if (!connection.valid() || !connection.ask({MSG_PLUGGED}, MSG_PLUGGED, answer) ||
        answer.size() < 2)
        return lightSeen ? std::optional<bool>(false) : std::nullopt;
    lightSeen = true;
    return answer[1] != 0;
}

std::unique_ptr<RemoteHandle> openLight(Transfer& failure) {
    const int fd = connectNow();
    if (fd < 0) {
        failure = {-1, ENOENT, L"No such file or directory"};
        return nullptr;
    }
    auto handle = std::make_unique<SocketHandle>(fd);
    if (const int error = handle->open()) {
        failure = {-1, error, error == ENODEV ? L"No such device" : L"Cannot open the light"};
        return nullptr;
    }
    return handle;
}

} // namespace

void forwardToLight() {
    setRemoteLight({lightPlugged, openLight});
}

} // namespace vdev
