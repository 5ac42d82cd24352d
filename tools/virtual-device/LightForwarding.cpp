#include "LightForwarding.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>
#include <vector>

#include "CommandSet.h"
#include "LightSocket.h"
#include "RemoteLight.h"

namespace vdev {
namespace {

using Message = std::vector<uint8_t>;
using Clock = std::chrono::steady_clock;

constexpr size_t LARGEST_MESSAGE = 1024;
// Messages taken off the socket in one go: more small messages than a socket's send buffer
// holds, so that a burst from a light that heeds no limit is taken whole (and all but the
// queue's room dropped), while one that never stops sending cannot hold the call.
constexpr int DRAIN_LIMIT = 4096;

std::atomic<bool> lightSeen{false};

Transfer removed() {
    return {-1, ENODEV, L"No such device"};
}

// What hidraw reports for a write the device did not take in time.
Transfer stalled() {
    return {-1, ETIMEDOUT, L"Connection timed out"};
}

Clock::time_point commandDeadline() {
    return Clock::now() + std::chrono::milliseconds(COMMAND_TIMEOUT_MS);
}

int millisecondsUntil(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left < 0 ? 0 : int(left);
}

int32_t readInt(const Message& message, size_t at) {
    int32_t value = 0;
    if (message.size() >= at + sizeof value)
        std::memcpy(&value, message.data() + at, sizeof value);
    return value;
}

// busy: the light took no more messages (its socket is full), so nothing was sent.
enum class Got { message, timeout, busy, closed };

// One handle's socket to the light. Input reports wait in a queue of at most
// UNREAD_REPORT_LIMIT; the light is told how many were taken before each question, so that it
// never has more than that in the socket and the queue together (until it is told, it counts
// too many, never too few).
class Connection {
public:
    explicit Connection(int fd) : fd(fd) {}
    ~Connection() {
        if (fd >= 0)
            ::close(fd);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Sends `question` and waits until `deadline` for the answer of kind `kind`.
    Got ask(const Message& question, uint8_t kind, Message& answer, Clock::time_point deadline) {
        if (!drain())
            return Got::closed;
        if (!sendWithNotice(question))
            return errno == EAGAIN || errno == EWOULDBLOCK ? Got::busy : Got::closed;
        while (true) {
            const Got got = receive(millisecondsUntil(deadline), answer);
            if (got != Got::message)
                return got;
            if (!absorb(answer) && answer[0] == kind)
                return Got::message;
        }
    }

    // The light acknowledges writes in order; one given up on is skipped when it comes.
    void giveUpAnswer() { ++lateAnswers; }

    // Like hid_read_timeout: the next input report, 0 on timeout, -1 when the light is gone.
    Got read(Message& report, int timeoutMs) {
        if (!drain())
            return Got::closed;
        const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        while (input.empty()) {
            Message message;
            const Got got = receive(timeoutMs < 0 ? -1 : millisecondsUntil(deadline), message);
            if (got != Got::message)
                return got;
            absorb(message);
        }
        report = std::move(input.front());
        input.pop_front();
        ++taken; // told with the next question, which spares the light a wake-up per read
        return Got::message;
    }

private:
    Got receive(int timeoutMs, Message& message) {
        pollfd waiting{fd, POLLIN, 0};
        int ready;
        do
            ready = ::poll(&waiting, 1, timeoutMs);
        while (ready < 0 && errno == EINTR);
        if (ready == 0)
            return Got::timeout;
        message.resize(LARGEST_MESSAGE);
        const ssize_t n = ready < 0 ? -1 : ::recv(fd, message.data(), message.size(), 0);
        if (n <= 0)
            return Got::closed;
        message.resize(size_t(n));
        return Got::message;
    }

    // Takes what the light sent since the last call, as hidraw takes reports while nobody
    // reads: input reports beyond a full queue are dropped. False when the light is gone.
    bool drain() {
        Message message(LARGEST_MESSAGE);
        for (int n = 0; n < DRAIN_LIMIT; ++n) {
            message.resize(LARGEST_MESSAGE);
            const ssize_t length = ::recv(fd, message.data(), message.size(), MSG_DONTWAIT);
            if (length < 0 && errno == EINTR)
                continue;
            if (length < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                return true;
            if (length <= 0)
                return false;
            message.resize(size_t(length));
            absorb(message);
        }
        return true;
    }

    // Keeps an input report and skips a late answer; false for anything else (an answer).
    bool absorb(const Message& message) {
        if (message.empty())
            return true;
        if (message[0] == MSG_INPUT) {
            if (int(input.size()) < UNREAD_REPORT_LIMIT)
                input.emplace_back(message.begin() + 1, message.end());
            else
                ++taken;
            return true;
        }
        if (message[0] == MSG_WRITTEN && lateAnswers > 0) {
            --lateAnswers;
            return true;
        }
        return false;
    }

    // Sends the notice of reports taken, if any, and `question` in one call, so that the light
    // wakes once for both. False when the question was not sent (errno says why).
    bool sendWithNotice(const Message& question) {
        Message notice{MSG_TAKEN};
        const auto* bytes = reinterpret_cast<const uint8_t*>(&taken);
        notice.insert(notice.end(), bytes, bytes + sizeof taken);
        iovec parts[2] = {{notice.data(), notice.size()},
                          {const_cast<uint8_t*>(question.data()), question.size()}};
        mmsghdr messages[2] = {};
        messages[0].msg_hdr.msg_iov = &parts[0];
        messages[0].msg_hdr.msg_iovlen = 1;
        messages[1].msg_hdr.msg_iov = &parts[1];
        messages[1].msg_hdr.msg_iovlen = 1;
        const bool withNotice = taken > 0;
        const int sent = ::sendmmsg(fd, withNotice ? messages : messages + 1, withNotice ? 2 : 1,
                                    MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent < 1)
            return false;
        if (withNotice)
            taken = 0;
        if (sent == (withNotice ? 2 : 1))
            return true;
        // The notice went, the question did not: say why as send would.
        return ::send(fd, question.data(), question.size(), MSG_NOSIGNAL | MSG_DONTWAIT) ==
               ssize_t(question.size());
    }

    int fd;
    std::deque<Message> input;
    uint32_t taken = 0;
    int lateAnswers = 0;
};

class SocketHandle : public RemoteHandle {
public:
    explicit SocketHandle(int fd) : connection(fd) {}

    // 0 when the light took the handle, else why not (ENODEV: it is unplugged or not answering).
    int open(Clock::time_point deadline) {
        Message answer;
        if (connection.ask({MSG_OPEN}, MSG_OPEN, answer, deadline) != Got::message ||
            answer.size() < 5)
            return ENODEV;
        return readInt(answer, 1);
    }

    Transfer write(const uint8_t* data, size_t length) override {
        if (!alive)
            return removed();
        Message request{MSG_WRITE};
        request.insert(request.end(), data, data + length);
        Message answer;
        switch (connection.ask(request, MSG_WRITTEN, answer, commandDeadline())) {
        case Got::closed:
            return lost();
        case Got::timeout:
            connection.giveUpAnswer();
            return stalled();
        case Got::busy:
            return stalled();
        case Got::message:
            break;
        }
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
        Message report;
        switch (connection.read(report, timeoutMs)) {
        case Got::closed:
            return lost();
        case Got::timeout:
        case Got::busy:
            return {0, 0, {}};
        case Got::message:
            break;
        }
        const size_t n = std::min(length, report.size());
        std::copy_n(report.begin(), n, dest);
        return {int(n), 0, {}};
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

LightLink connectNow() {
    std::string error;
    return connectToLight(lightSocketPath(error), COMMAND_TIMEOUT_MS);
}

// A light whose socket is there but that does not answer in time is one that is not plugged
// in: the simulated bus serves only while no light runs at all.
std::optional<bool> lightPlugged() {
    const auto deadline = commandDeadline();
    const LightLink link = connectNow();
    if (link.reach == Reach::absent)
        return lightSeen ? std::optional<bool>(false) : std::nullopt;
    lightSeen = true;
    if (link.reach != Reach::connected)
        return false;
    Connection connection(link.fd);
    Message answer;
    if (connection.ask({MSG_PLUGGED}, MSG_PLUGGED, answer, deadline) != Got::message ||
        answer.size() < 2)
        return false;
    return answer[1] != 0;
}

std::unique_ptr<RemoteHandle> openLight(Transfer& failure) {
    const auto deadline = commandDeadline();
    const LightLink link = connectNow();
    if (link.reach != Reach::connected) {
        failure = link.reach == Reach::absent ? Transfer{-1, ENOENT, L"No such file or directory"}
                                              : removed();
        return nullptr;
    }
    auto handle = std::make_unique<SocketHandle>(link.fd);
    if (const int error = handle->open(deadline)) {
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
