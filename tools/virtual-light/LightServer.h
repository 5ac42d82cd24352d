#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

#include "VirtualDevice.h"

// The light's end of the socket: takes the editors' reports, hands them to the firmware model
// and sends its replies back. Runs on the event loop of its thread and never blocks it: every
// socket is non-blocking and a peer that misbehaves is dropped.
class LightServer : public QObject {
    Q_OBJECT
public:
    enum class Start { ok, alreadyRunning, failed };

    // Editors served at once; more are refused (their connection is closed at once), so that
    // the light keeps serving those it has.
    static constexpr size_t CLIENT_LIMIT = 32;

    explicit LightServer(vdev::VirtualDevice& device, QObject* parent = nullptr);
    ~LightServer() override;

    // Takes the socket at `path` while holding the lock file beside it for the server's life:
    // with another light holding it, another light runs. A socket file left by a light that
    // ended without removing it is replaced. Editors that connect before the event loop runs
    // wait for it. On destruction the server removes its socket file, and only if it is still
    // the one it made.
    Start listen(const std::string& path, std::string& error);

    // Replies readable 1 ms after their request at the earliest, as over full-speed USB.
    void setUsbTiming(bool on) { usbTiming = on; }

public Q_SLOTS:
    // Unplugging drops every open handle: the editors' next writes and reads fail.
    void setPlugged(bool plugged);
    // Sends `report` unasked to every open handle, as a device's interrupt report.
    void sendInputReport(const std::vector<uint8_t>& report);

Q_SIGNALS:
    // A report reached the firmware model; `command` is its first payload byte.
    void requestHandled(uint8_t command);

private:
    struct Client {
        int fd = -1;
        std::unique_ptr<QSocketNotifier> notifier;
        uint64_t handle = 0; // the model's handle, with its own input queue
        bool opened = false;
        // Input reports sent that the editor has not said it took: in the socket or its queue.
        uint32_t unread = 0;
    };

    Start claim(const std::string& path, std::string& error);
    void acceptClients();
    bool refuseOneClient();
    void pauseAccepting();
    void readClient(int id);
    void handle(int id, const uint8_t* message, size_t length);
    std::vector<std::vector<uint8_t>> takeReplies(uint64_t handle);
    void passOnReplies();
    void sendInput(int id, const std::vector<std::vector<uint8_t>>& reports);
    bool send(int id, const std::vector<uint8_t>& message);
    void drop(int id);

    vdev::VirtualDevice& device;
    int listenFd = -1;
    int lockFd = -1;
    // Held open so that a light out of file descriptors can still accept and close a client.
    int spareFd = -1;
    std::string socketPath;
    dev_t socketDevice = 0;
    ino_t socketInode = 0;
    std::unique_ptr<QSocketNotifier> listenNotifier;
    std::map<int, Client> clients;
    int nextClient = 0;
    bool usbTiming = false;
};
