/*
 * Runs a LightServer on a QThread of its own. Every call into the server is a blocking queued
 * call, so it runs on the server's thread while the caller waits for it to finish.
 */
#include "LightServerThread.h"

LightServerThread::LightServerThread(vdev::VirtualDevice& device, const std::string& socketPath)
    : lightServer(new LightServer(device)) {
    // Moved before the thread starts, so the notifiers that listen creates belong to the server's
    // thread.
    lightServer->moveToThread(&thread);
    thread.start();
    QMetaObject::invokeMethod(
        lightServer,
        [this, socketPath] {
            std::string error;
            isListening = lightServer->listen(socketPath, error) == LightServer::Start::ok;
        },
        Qt::BlockingQueuedConnection);
}

LightServerThread::~LightServerThread() {
    QMetaObject::invokeMethod(
        lightServer, [this] { delete lightServer; }, Qt::BlockingQueuedConnection);
    thread.quit();
    thread.wait();
}

void LightServerThread::setUsbTiming(bool on) {
    QMetaObject::invokeMethod(
        lightServer, [this, on] { lightServer->setUsbTiming(on); }, Qt::BlockingQueuedConnection);
}
