#include <QColor>
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPointF>
#include <QRadialGradient>
#include <QString>
#include <cmath>
#include <cstdio>
#include <numbers>

// Paints the application icon into the hicolor PNG sizes. The picture is the one of
// hicolor/scalable/apps/com.example.LumaStrand.svg, drawn in the same 256-unit coordinates.
//   draw_icons <hicolor folder>

namespace {

const char* const ledColors[8] = {"#ff3b30", "#ff9500", "#ffd60a", "#34c759",
                                  "#30d5e8", "#0a84ff", "#8e5cff", "#ff2d92"};

QPointF ledCenter(int led) {
    // The first LED sits at the top, the others follow clockwise.
    const double angle = (-90.0 + 45.0 * led) * std::numbers::pi / 180.0;
    return {128.0 + 80.0 * std::cos(angle), 128.0 + 80.0 * std::sin(angle)};
}

QImage drawIcon(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 256.0, size / 256.0);
    painter.setPen(Qt::NoPen);

    // At 32 pixels and below the ring and the glow would blur into mud: larger bare LEDs stay
    // readable there.
    const bool small = size <= 32;
    const double ledRadius = small ? 30.0 : 24.0;

    QLinearGradient board(0, 16, 0, 240);
    board.setColorAt(0, QColor("#323848"));
    board.setColorAt(1, QColor("#161a22"));
    painter.setBrush(board);
    painter.drawRoundedRect(QRectF(16, 16, 224, 224), 48, 48);

    if (!small) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor("#4a5266"), 8));
        painter.drawEllipse(QPointF(128, 128), 80, 80);
        painter.setPen(Qt::NoPen);
        for (int led = 0; led < 8; ++led) {
            QColor glow(ledColors[led]);
            glow.setAlphaF(0.3f);
            painter.setBrush(glow);
            painter.drawEllipse(ledCenter(led), 34, 34);
        }
    }

    QRadialGradient shine(0.38, 0.34, 0.6);
    shine.setCoordinateMode(QGradient::ObjectBoundingMode);
    shine.setColorAt(0, QColor(255, 255, 255, 204));
    shine.setColorAt(0.5, QColor(255, 255, 255, 0));
    for (int led = 0; led < 8; ++led) {
        painter.setBrush(QColor(ledColors[led]));
        painter.drawEllipse(ledCenter(led), ledRadius, ledRadius);
        painter.setBrush(shine);
        painter.drawEllipse(ledCenter(led), ledRadius, ledRadius);
    }
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <hicolor folder>\n", argv[0]);
        return 2;
    }
    const QDir hicolor(QString::fromLocal8Bit(argv[1]));
    for (int size : {16, 32, 48, 64, 128, 256}) {
        const QString folder = QStringLiteral("%1x%1/apps").arg(size);
        const QString path = hicolor.filePath(folder + "/com.example.LumaStrand.png");
        if (!hicolor.mkpath(folder) || !drawIcon(size).save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
