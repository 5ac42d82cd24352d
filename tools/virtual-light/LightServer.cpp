#include "LightServer.h"

#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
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
// How long a light that could not accept a connection waits before it tries again.
constexpr int ACCEPT_PAUSE_MS = 100;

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
    : QObject(parent), device(device), spareFd(::open("/dev/null", O_RDONLY | O_CLOEXEC)) {}

LightServer::~LightServer() {
    while (!clients.empty())
        drop(clients.begin()->first);
    if (listenFd >= 0) {
        listenNotifier.reset();
        ::close(listenFd);
        // Another light may have taken the name since (after someone removed this socket).
        struct stat info {};
        if (::lstat(socketPath.c_str(), &info) == 0 && info.st_dev == socketDevice &&
            info.st_ino == socketInode)
            ::unlink(socketPath.c_str());
    }
    if (lockFd >= 0)
        ::close(lockFd); // after the unlink, so that no other light takes over in between
    if (spareFd >= 0)
        ::close(spareFd);
}

LightServer::Start LightServer::claim(const std::string& path, std::string& error) {
    if (path.empty() || path.size() >= sizeof(sockaddr_un::sun_path)) {
        error = path.empty() ? "no socket path" : path + ": the socket path is too long";
        return Start::failed;
    }
    if (lockFd >= 0)
        return Start::ok;
    const std::string lockPath = vdev::lightLockPath(path);
    lockFd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lockFd < 0) {
        error = lockPath + ": " + std::strerror(errno);
        return Start::failed;
    }
    if (::flock(lockFd, LOCK_EX | LOCK_NB) != 0) {
        const bool taken = errno == EWOULDBLOCK;
        error = lockPath + ": " + std::strerror(errno);
        ::close(lockFd);
        lockFd = -1;
        return taken ? Start::alreadyRunning : Start::failed;
    }
    return Start::ok;
}

LightServer::Start LightServer::listen(const std::string& path, std::string& error) {
    if (const Start claimed = claim(path, error); claimed != Start::ok)
        return claimed;
    // With the lock held no other light runs: a socket file here was left behind. Only a socket
    // file is removed, never whatever else someone put under that name.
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
        ::listen(listenFd, 16) != 0 || ::lstat(path.c_str(), &info) != 0) {
        error = path + ": " + std::strerror(errno);
        if (listenFd >= 0)
            ::close(listenFd);
        listenFd = -1;
        return Start::failed;
    }
    socketPath = path;
    socketDevice = info.st_dev;
    socketInode = info.st_ino;
    listenNotifier = std::make_unique<QSocketNotifier>(listenFd, QSocketNotifier::Read);
    connect(listenNotifier.get(), &QSocketNotifier::activated, this, [this] { acceptClients(); });
    return Start::ok;
}

void LightServer::setPlugged(bool plugged) {
    device.setPresent(plugged);
    if (!plugged)
        while (!clients.empty())
            drop(clients.begin()->first);
}

void LightServer::sendInputReport(const std::vector<uint8_t>& report) {
    std::vector<uint8_t> message{vdev::MSG_INPUT};
    message.insert(message.end(), report.begin(), report.end());
    std::vector<int> opened;
    for (const auto& [id, client] : clients)
        if (client.opened)
            opened.push_back(id);
    for (const int id : opened)
        sendInput(id, {message});
}

void LightServer::acceptClients() {
    while (true) {
        const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                return;
            // Out of file descriptors the connection would stay queued and wake us at once,
            // again and again; it is refused instead.
            if ((errno == EMFILE || errno == ENFILE) && refuseOneClient())
                continue;
            return pauseAccepting();
        }
        if (clients.size() >= CLIENT_LIMIT) {
            ::close(fd); // the editor sees the light refuse it, at once
            continue;
        }
        const int id = nextClient++;
        Client& client = clients[id];
        client.fd = fd;
        client.notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        connect(client.notifier.get(), &QSocketNotifier::activated, this,
                [this, id] { readClient(id); });
    }
}

// Frees the spare descriptor for as long as it takes to accept one connection and close it.
bool LightServer::refuseOneClient() {
    if (spareFd < 0)
        return false;
    ::close(spareFd);
    const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd >= 0)
        ::close(fd);
    spareFd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    return fd >= 0;
}

void LightServer::pauseAccepting() {
    listenNotifier->setEnabled(false);
    QTimer::singleShot(ACCEPT_PAUSE_MS, this, [this] {
        if (listenNotifier)
            listenNotifier->setEnabled(true);
    });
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
            if (client.opened)
                device.closeHandle(client.handle);
            client.handle = device.openHandle();
            client.opened = true;
        }
        send(id, answer);
        break;
    }
    case vdev::MSG_TAKEN: {
        uint32_t taken = 0;
        if (length >= 1 + sizeof taken)
            std::memcpy(&taken, message + 1, sizeof taken);
        client.unread -= std::min(client.unread, taken);
        break;
    }
    case vdev::MSG_WRITE: {
        // A handle that was never opened is one of a light that has been unplugged since.
        const vdev::Transfer written =
            device.writeReport(client.opened ? client.handle : 0, message + 1, length - 1);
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
        send(id, answer);
        // Taken from the model now, even when this editor has gone.
        passOnReplies();
        break;
    }
    default:
        break; // not a message of ours: ignored, like a report the firmware does not know
    }
}

// The model answers a request at once, so its replies are ready. Like a device's interrupt
// reports they go to every open handle, not only to the one whose request they answer: the
// replies carry nothing that says whose they are.
void LightServer::passOnReplies() {
    std::vector<std::pair<int, std::vector<std::vector<uint8_t>>>> toSend;
    for (const auto& [id, client] : clients)
        if (client.opened)
            toSend.emplace_back(id, takeReplies(client.handle));
    for (auto& [id, replies] : toSend) {
        if (replies.empty())
            continue;
        if (usbTiming)
            QTimer::singleShot(1, this, [this, id = id, replies] { sendInput(id, replies); });
        else
            sendInput(id, replies);
    }
}

std::vector<std::vector<uint8_t>> LightServer::takeReplies(uint64_t handle) {
    std::vector<std::vector<uint8_t>> replies;
    uint8_t reply[LARGEST_MESSAGE];
    reply[0] = vdev::MSG_INPUT;
    for (vdev::Transfer read;
         (read = device.readReport(handle, reply + 1, sizeof reply - 1, 0)).result > 0;)
        replies.emplace_back(reply, reply + 1 + read.result);
    return replies;
}

// Like hidraw's buffer, a handle with UNREAD_REPORT_LIMIT reports unread drops new ones.
void LightServer::sendInput(int id, const std::vector<std::vector<uint8_t>>& reports) {
    for (const auto& report : reports) {
        const auto found = clients.find(id);
        if (found == clients.end())
            return;
        if (found->second.unread >= uint32_t(vdev::UNREAD_REPORT_LIMIT))
            continue;
        if (!send(id, report))
            return;
        ++clients.at(id).unread;
    }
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
    if (found->second.opened)
        device.closeHandle(found->second.handle);
    clients.erase(found);
}
