#include "LightServer.h"

#include <QTimer>
#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

#include "LightSocket.h"

namespace {

constexpr size_t LARGEST_MESSAGE = 1024;
// Plenty for one report and its reply; more from one peer at once is a flood.
constexpr int MESSAGES_PER_WAKE = 64;

void appendInt(std::vector<uint8_t>& message, int32_t value) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
    message.insert(message.end(), bytes, bytes + sizeof value);
}

sockaddr_un addressOf(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return address;
}

} // namespace

LightServer::LightServer(vdev::VirtualDevice& device, QObject* parent)
    : QObject(parent), device(device) {}

LightServer::~LightServer() {
    while (!clients.empty())
        drop(clients.begin()->first);
    if (listenFd >= 0) {
        listenNotifier.reset();
        ::close(listenFd);
        ::unlink(socketPath.c_str());
    }
}

LightServer::Start LightServer::listen(const std::string& path, std::string& error) {
    if (path.empty() || path.size() >= sizeof(sockaddr_un::sun_path)) {
        error = "no usable socket path";
        return Start::failed;
    }
    if (const int live = vdev::connectToLight(path); live >= 0) {
        ::close(live);
        return Start::alreadyRunning;
    }
    // Only a socket file is removed, never whatever else someone put under that name.
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0) {
        if (!S_ISSOCK(info.st_mode)) {
            error = path + ": exists and is not a socket";
            return Start::failed;
        }
        ::unlink(path.c_str());
    }
    listenFd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    const sockaddr_un address = addressOf(path);
    if (listenFd < 0 ||
        ::bind(listenFd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listenFd, 16) != 0) {
        // Two lights started at once: the other one bound first.
        const bool taken = errno == EADDRINUSE;
        error = path + ": " + std::strerror(errno);
        if (listenFd >= 0)
            ::close(listenFd);
        listenFd = -1;
        return taken ? Start::alreadyRunning : Start::failed;
    }
    socketPath = path;
    listenNotifier = std::make_unique<QSocketNotifier>(listenFd, QSocketNotifier::Read);
    connect(listenNotifier.get(), &QSocketNotifier::activated, this, [this] { acceptClients(); });
    return Start::listening;
}

void LightServer::setPlugged(bool plugged) {
    device.setPresent(plugged);
    if (!plugged)
        while (!clients.empty())
            drop(clients.begin()->first);
}

void LightServer::acceptClients() {
    while (true) {
        const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0)
            return;
        const int id = nextClient++;
        Client& client = clients[id];
        client.fd = fd;
        client.notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        connect(client.notifier.get(), &QSocketNotifier::activated, this,
                [this, id] { readClient(id); });
    }
}

void LightServer::readClient(int id) {
    uint8_t message[LARGEST_MESSAGE];
    for (int n = 0; n < MESSAGES_PER_WAKE; ++n) {
        const auto found = clients.find(id);
        if (found == clients.end())
            return;
        const ssize_t length = ::recv(found->second.fd, message, sizeof message, MSG_DONTWAIT);
        if (length < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            return;
        if (length <= 0)
            return drop(id); // the peer went away, perhaps in the middle of an exchange
        handle(id, message, size_t(length));
    }
}

void LightServer::handle(int id, const uint8_t* message, size_t length) {
    Client& client = clients.at(id);
    switch (message[0]) {
    case vdev::MSG_PLUGGED:
        send(id, {vdev::MSG_PLUGGED, uint8_t(device.present() ? 1 : 0)});
        break;
    case vdev::MSG_OPEN: {
        std::vector<uint8_t> answer{vdev::MSG_OPEN};
        appendInt(answer, device.present() ? 0 : ENODEV);
        if (device.present()) {
            client.plug = device.plug();
            client.opened = true;
        }
        send(id, answer);
        break;
    }
    case vdev::MSG_WRITE: {
        // A handle that was never opened is one of a light that has been unplugged since.
        const vdev::Transfer written =
            device.writeReport(client.opened ? client.plug : 0, message + 1, length - 1);
        std::vector<uint8_t> answer{vdev::MSG_WRITTEN};
        appendInt(answer, written.result);
        appendInt(answer, written.errorCode);
        const auto* text = reinterpret_cast<const uint8_t*>(written.errorText.data());
        answer.insert(answer.end(), text, text + written.errorText.size() * sizeof(wchar_t));
        if (written.result >= 0) {
            // The model records every request for tests; the light only needs the last one.
            const uint8_t command = device.received().back()[0];
            device.clearReceived();
            Q_EMIT requestHandled(command);
        }
        // Taken from the model now, even for an editor that has gone, so that they never reach
        // the next one.
        std::vector<std::vector<uint8_t>> replies = takeReplies(client.plug);
        if (!send(id, answer))
            break;
        if (usbTiming)
            QTimer::singleShot(1, this, [this, id, replies] { sendReplies(id, replies); });
        else
            sendReplies(id, replies);
        break;
    }
    default:
        break; // not a message of ours: ignored, like a report the firmware does not know
    }
}

// The model answers a request at once, so its replies are ready; they go to the editor whose
// request they answer, one exchange at a time.
std::vector<std::vector<uint8_t>> LightServer::takeReplies(uint64_t plug) {
    std::vector<std::vector<uint8_t>> replies;
    uint8_t reply[LARGEST_MESSAGE];
    reply[0] = vdev::MSG_INPUT;
    for (vdev::Transfer read;
         (read = device.readReport(plug, reply + 1, sizeof reply - 1, 0)).result > 0;)
        replies.emplace_back(reply, reply + 1 + read.result);
    return replies;
}

void LightServer::sendReplies(int id, const std::vector<std::vector<uint8_t>>& replies) {
    for (const auto& reply : replies)
        if (!send(id, reply))
            return;
}

bool LightServer::send(int id, const std::vector<uint8_t>& message) {
    const auto found = clients.find(id);
    if (found == clients.end())
        return false;
    if (::send(found->second.fd, message.data(), message.size(), MSG_DONTWAIT | MSG_NOSIGNAL) ==
        ssize_t(message.size()))
        return true;
    // A peer that does not read its answers, or that is gone, is let go.
    drop(id);
    return false;
}

void LightServer::drop(int id) {
    const auto found = clients.find(id);
    if (found == clients.end())
        return;
    found->second.notifier.reset();
    ::close(found->second.fd);
    clients.erase(found);
}
