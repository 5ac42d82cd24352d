#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "VirtualDevice.h"

// The light's end of the socket: takes the editors' reports, hands them to the firmware model
// and sends its replies back. Runs on the event loop of its thread and never blocks it: every
// socket is non-blocking and a peer that misbehaves is dropped.
class LightServer : public QObject {
    Q_OBJECT
public:
    enum class Start { listening, alreadyRunning, failed };

    explicit LightServer(vdev::VirtualDevice& device, QObject* parent = nullptr);
    ~LightServer() override;

    // Takes the socket at `path`. A socket file that no light listens on any more is replaced;
    // a live one means another light runs.
    Start listen(const std::string& path, std::string& error);

    // Replies readable 1 ms after their request at the earliest, as over full-speed USB.
    void setUsbTiming(bool on) { usbTiming = on; }

public Q_SLOTS:
    // Unplugging drops every open handle: the editors' next writes and reads fail.
    void setPlugged(bool plugged);

Q_SIGNALS:
    // A report reached the firmware model; `command` is its first payload byte.
    void requestHandled(uint8_t command);

private:
    struct Client {
        int fd = -1;
        std::unique_ptr<QSocketNotifier> notifier;
        uint64_t plug = 0;
        bool opened = false;
    };

    void acceptClients();
    void readClient(int id);
    void handle(int id, const uint8_t* message, size_t length);
    std::vector<std::vector<uint8_t>> takeReplies(uint64_t plug);
    void sendReplies(int id, const std::vector<std::vector<uint8_t>>& replies);
    bool send(int id, const std::vector<uint8_t>& message);
    void drop(int id);

    vdev::VirtualDevice& device;
    int listenFd = -1;
    std::string socketPath;
    std::unique_ptr<QSocketNotifier> listenNotifier;
    std::map<int, Client> clients;
    int nextClient = 0;
    bool usbTiming = false;
};
