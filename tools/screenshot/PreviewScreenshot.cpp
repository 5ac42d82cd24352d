#include "PreviewWindow.h"
#include "ScreenshotFiles.h"
#include "Unit1.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QImage>

// Opens the editor with a sequence file in it and its preview window, paused a moment into the
// round on a clock of its own so that every run draws the same picture, and saves a picture of
// the preview window for the documentation.
//   lumastrand_preview_screenshot <sequence file> <png file>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (const int status = loadScreenshotSequence(argc, argv))
        return status;

    std::chrono::milliseconds now{0};
    Form1 = new TForm1;
    Form1->previewClock = [&now] { return now; };
    Form1->show();
    Form1->PreviewSequence1Click();
    PreviewWindow* preview = Form1->previewWindow;
    now = std::chrono::milliseconds(4150); // half way through a fade
    preview->pause();

    const QDeadlineTimer deadline(2000);
    while (!deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    const QImage picture = preview->grab().toImage();
    delete Form1;
    Form1 = nullptr;
    return savePicture(picture, argv);
}
