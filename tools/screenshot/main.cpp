#include "SequenceFile.h"
#include "Unit1.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QPixmap>
#include <QString>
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
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <sequence file> <png file>\n", argv[0]);
        return 2;
    }
    if (loadSequence(argv[1]) != LoadResult::ok) {
        std::fprintf(stderr, "cannot read the sequence %s\n", argv[1]);
        return 1;
    }

    Form1 = new TForm1;
    Form1->show();
    Form1->activateWindow();
    settle(*Form1);
    if (!Form1->isActiveWindow())
        std::fprintf(stderr, "warning: the window never became active\n");

    const bool saved = Form1->grab().save(QString::fromLocal8Bit(argv[2]), "PNG");
    delete Form1;
    Form1 = nullptr;
    if (!saved) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
