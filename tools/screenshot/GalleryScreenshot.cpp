#include "ShowGalleryWindow.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QPixmap>
#include <cstdio>

// Draws the show gallery as the program ships it, a few seconds into its shows, for the
// documentation.
//   lumastrand_gallery_screenshot <png file>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: lumastrand_gallery_screenshot <png file>\n");
        return 2;
    }
    const Gallery gallery = readGallery();
    if (!gallery.error.empty()) {
        std::fprintf(stderr, "%s\n", gallery.error.c_str());
        return 1;
    }
    ShowGalleryWindow window(
        gallery, [] { return playback::Milliseconds(2600); }, [](const SequenceTable&) {});
    window.show();
    const QDeadlineTimer deadline(1000);
    while (!deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    window.refresh();
    if (!window.grab().toImage().save(argv[1])) {
        std::fprintf(stderr, "%s: cannot be written\n", argv[1]);
        return 1;
    }
    return 0;
}
