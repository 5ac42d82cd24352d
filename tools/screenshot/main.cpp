#include "ScreenshotFiles.h"
#include "Unit1.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QPixmap>
#include <cstdio>

// Opens the editor's main window with a sequence file in it and saves a picture of the window,
// for the documentation. The editor itself takes no arguments, so this stands in for its entry.
//   lumastrand_screenshot <sequence file> <png file>

namespace {

// Lets the window map, take the focus and paint, so that it looks as it does for the user
// (the brush swatches take their start colours only when the window first becomes active).
void settle(QWidget& window) {
    const QDeadlineTimer deadline(3000);
    while (!window.isActiveWindow() && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    QApplication::processEvents();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (const int status = loadScreenshotSequence(argc, argv))
        return status;

    Form1 = new TForm1;
    Form1->show();
    Form1->activateWindow();
    settle(*Form1);
    if (!Form1->isActiveWindow())
        std::fprintf(stderr, "warning: the window never became active\n");

    const QImage picture = Form1->grab().toImage();
    delete Form1;
    Form1 = nullptr;
    return savePicture(picture, argv);
}
