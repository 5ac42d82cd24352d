// Checks a picture of the editor's main window as the screen shows it: the Fade / Hold Time box's
// text and the grid's HOLD label are in it, drawn in Tahoma as Tahoma draws here. A fallback face
// or a box that shows no text finds no match. scripts/windows-installer-test.sh runs it under Wine
// on the display the editor ran on.
//   windows_picture_check PICTURE.png
#include <QApplication>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

// What the window's font size is: Tahoma at 11 pixels.
constexpr int PIXEL_HEIGHT = 11;

// Antialiased edges may differ by a few levels between a widget's backing store and an image.
constexpr int TOLERANCE = 24;

struct Sample {
    const char* text;
    QColor ink;
    QColor paper;
};

// The box's first time on the white of an edit field; the grid's label on its grey.
const Sample SAMPLES[] = {
    {"0 - Instantly", Qt::black, Qt::white},
    {"HOLD", Qt::black, QColor(0xCC, 0xCC, 0xCC)},
};

// The text drawn on its paper, cut to its ink.
QImage drawn(const Sample& sample, const QFont& font) {
    QImage canvas(PIXEL_HEIGHT * 20, PIXEL_HEIGHT * 3, QImage::Format_RGB32);
    canvas.fill(sample.paper);
    {
        QPainter painter(&canvas);
        painter.setFont(font);
        painter.setPen(sample.ink);
        painter.drawText(QPoint(PIXEL_HEIGHT, 2 * PIXEL_HEIGHT), QString::fromLatin1(sample.text));
    }
    QRect ink;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            if (canvas.pixel(x, y) != sample.paper.rgb())
                ink |= QRect(x, y, 1, 1);
    return canvas.copy(ink);
}

bool near(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) <= TOLERANCE &&
           std::abs(qGreen(a) - qGreen(b)) <= TOLERANCE &&
           std::abs(qBlue(a) - qBlue(b)) <= TOLERANCE;
}

std::optional<QPoint> find(const QImage& picture, const QImage& sample) {
    for (int top = 0; top + sample.height() <= picture.height(); ++top)
        for (int left = 0; left + sample.width() <= picture.width(); ++left) {
            bool matches = true;
            for (int y = 0; matches && y < sample.height(); ++y)
                for (int x = 0; matches && x < sample.width(); ++x)
                    matches = near(picture.pixel(left + x, top + y), sample.pixel(x, y));
            if (matches)
                return QPoint(left, top);
        }
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fputs("usage: windows_picture_check PICTURE.png\n", stderr);
        return 2;
    }
    const QImage picture =
        QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_RGB32);
    if (picture.isNull()) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPixelSize(PIXEL_HEIGHT);
    if (QFontInfo(tahoma).family().compare(QStringLiteral("Tahoma"), Qt::CaseInsensitive) != 0) {
        std::fputs("this system has no Tahoma to compare with\n", stderr);
        return 1;
    }
    int missing = 0;
    for (const Sample& sample : SAMPLES) {
        if (const std::optional<QPoint> at = find(picture, drawn(sample, tahoma))) {
            std::printf("\"%s\" in Tahoma at %d,%d\n", sample.text, at->x(), at->y());
        } else {
            std::fprintf(stderr, "\"%s\" in Tahoma is not in the picture\n", sample.text);
            ++missing;
        }
    }
    return missing == 0 ? 0 : 1;
}
