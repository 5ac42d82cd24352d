// Draws the picture of the editor and the virtual light side by side for the documentation: the
// editor uploads a sequence file to the light through the socket, as the user would, and the
// picture is taken while the light plays it.
//   lumastrand_light_screenshot <sequence file> <png file>
#include <QApplication>
#include <QDeadlineTimer>
#include <QPainter>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "ClockSinceStart.h"
#include "HidTransport.h"
#include "LightForwarding.h"
#include "LightServerThread.h"
#include "LightWindow.h"
#include "ScreenshotFiles.h"
#include "Unit1.h"

namespace {

void settle(int milliseconds) {
    const QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (const int status = loadScreenshotSequence(argc, argv))
        return status;
    // A private socket and no kept memory: the picture must not depend on the user's light.
    std::string folder =
        (std::filesystem::temp_directory_path() / "lumastrand-shot-XXXXXX").string();
    if (!::mkdtemp(folder.data()))
        return 1;
    ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);

    // The light serves its socket from a thread, as the editor waits for replies on this one.
    vdev::VirtualDevice device;
    auto served = std::make_unique<LightServerThread>(device, folder + "/lumastrand-light.sock");
    const bool listening = served->listening();
    auto* light = new LightWindow(device, millisecondsSinceStart);
    QObject::connect(served->server(), &LightServer::requestHandled, light,
                     &LightWindow::requestHandled);
    vdev::forwardToLight();

    Form1 = new TForm1;
    Form1->show();
    light->show();
    Form1->activateWindow();
    settle(500);
    Form1->Button1Click();
    if (!listening || !Form1->device.connected) {
        std::fprintf(stderr, "the editor did not find the light\n");
        return 1;
    }
    Form1->uploadButtonClick();
    settle(1300); // into the sequence, half way through a fade

    const QPixmap editor = Form1->grab();
    const QPixmap lamps = light->grab();
    const int gap = 16;
    QImage picture(std::max(editor.width(), lamps.width()) + 2 * gap,
                   editor.height() + lamps.height() + 3 * gap, QImage::Format_RGB32);
    picture.fill(QColor(200, 200, 200));
    QPainter painter(&picture);
    painter.drawPixmap(gap, gap, editor);
    painter.drawPixmap(gap, editor.height() + 2 * gap, lamps);
    painter.end();
    const int saveStatus = savePicture(picture, argv);

    delete Form1;
    Form1 = nullptr;
    delete light;
    served.reset();
    std::filesystem::remove_all(folder);
    return saveStatus;
}
