#pragma once

#include <QThread>
#include <string>

#include "LightServer.h"

// A light whose socket is served from a thread of its own, for a program that waits for the
// light's replies on its main thread (the editor's handlers do): tests, the benchmark and the
// screenshot tool.
class LightServerThread {
public:
    // Listens at `socketPath` on the server's thread, where its socket notifiers must live.
    LightServerThread(vdev::VirtualDevice& device, const std::string& socketPath);
    ~LightServerThread();
    LightServerThread(const LightServerThread&) = delete;
    LightServerThread& operator=(const LightServerThread&) = delete;

    bool listening() const { return isListening; }
    // For queued connections to its slots and signals; call it only through them.
    LightServer* server() const { return lightServer; }
    void setUsbTiming(bool on);

private:
    QThread thread;
    LightServer* lightServer = nullptr;
    bool isListening = false;
};
