#include "GeneratorWindow.h"
#include "ScreenshotFiles.h"
#include "Unit1.h"

#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QImage>

// Opens the editor with a sequence file in it and its Generate Pattern window on a rainbow over
// slots 8 to 31, on a clock of its own so that every run draws the same picture, and saves a
// picture of that window for the documentation.
//   lumastrand_generator_screenshot <sequence file> <png file>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (const int status = loadScreenshotSequence(argc, argv))
        return status;

    std::chrono::milliseconds now{0};
    Form1 = new TForm1;
    Form1->previewClock = [&now] { return now; };
    Form1->fileName = argv[1];
    Form1->currentSlot = 8;
    Form1->show();
    Form1->GeneratePattern1Click();
    GeneratorWindow* window = Form1->generatorWindow;
    window->chooseGenerator("rainbow");
    window->setLastBox()->setChecked(true);
    now = std::chrono::milliseconds(1400);
    window->refresh();

    const QDeadlineTimer deadline(2000);
    while (!deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    window->refresh();
    const QImage picture = window->grab().toImage();
    delete Form1;
    Form1 = nullptr;
    return savePicture(picture, argv);
}
