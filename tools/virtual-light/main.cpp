// lumastrand-virtual-light: a light on screen that editors reach through the preloaded virtual
// device library. It plays what was uploaded to it and keeps its memory between runs.
//   lumastrand-virtual-light [--usb-timing]
#include <QApplication>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ClockSinceStart.h"
#include "DisplayCheck.h"
#include "DisplayConnection.h"
#include "LightServer.h"
#include "LightSocket.h"
#include "LightWindow.h"
#include "PersistentMemory.h"
#include "QuitOnSignals.h"

namespace {

// The editor's one-line display check, in the light's name.
void sayInLightsName(std::string message) {
    const std::string editorPrefix = "lumastrand:";
    if (message.rfind(editorPrefix, 0) == 0)
        message.replace(0, editorPrefix.size(), "lumastrand-virtual-light:");
    std::fputs(message.c_str(), stderr);
}

} // namespace

int main(int argc, char** argv) {
    // Before the application object: the toolkit aborts when its display cannot be opened.
    if (!displayAvailable()) {
        sayInLightsName(NO_DISPLAY_MESSAGE);
        return 1;
    }
    if (const std::string message = unreachableDisplayMessage(); !message.empty()) {
        sayInLightsName(message);
        return 1;
    }
    QApplication app(argc, argv);
    bool usbTiming = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--usb-timing") == 0) {
            usbTiming = true;
        } else {
            std::fprintf(stderr, "usage: %s [--usb-timing]\n", argv[0]);
            return 2;
        }
    }

    // Ended by a signal the light goes as when its window closes: memory kept, socket removed.
    QuitOnSignals quitOnSignals({SIGTERM, SIGINT, SIGHUP});

    vdev::VirtualDevice device;
    LightServer server(device);
    std::string error;
    const std::string path = vdev::lightSocketPath(error);
    if (path.empty()) {
        std::fprintf(stderr, "virtual light: no folder for its socket: %s\n", error.c_str());
        return 1;
    }
    // At once: an editor that connects while the light starts up waits for it (and takes it for
    // unplugged if that takes longer than its timeout), rather than finding no light at all.
    switch (server.listen(path, error)) {
    case LightServer::Start::alreadyRunning:
        std::fprintf(stderr, "A virtual light is already running (%s).\n", path.c_str());
        return 1;
    case LightServer::Start::failed:
        std::fprintf(stderr, "virtual light: %s\n", error.c_str());
        return 1;
    case LightServer::Start::ok:
        break;
    }
    server.setUsbTiming(usbTiming);

    const char* startFile = std::getenv("LUMASTRAND_VDEV_MEMORY");
    vdev::keepMemory(device, startFile && *startFile ? startFile : nullptr, vdev::keptMemoryPath());
    if (const char* logPath = std::getenv("LUMASTRAND_VDEV_LOG"); logPath && *logPath) {
        std::FILE* log = std::strcmp(logPath, "-") == 0 ? stderr : std::fopen(logPath, "w");
        if (log)
            device.setLog(log);
    }

    LightWindow window(device, millisecondsSinceStart);
    QObject::connect(&server, &LightServer::requestHandled, &window, &LightWindow::requestHandled);
    QObject::connect(&window, &LightWindow::pluggedChanged, &server, &LightServer::setPlugged);
    window.show();
    return app.exec();
}
