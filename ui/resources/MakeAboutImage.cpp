// Draws the About window's picture: a strand of eight glowing lights on a dark background.
// Usage: make_about_image OUTPUT.jpg

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.jpg\n", argv[0]);
        return 2;
    }
    // This is set before the QGuiApplication is built, because the platform is chosen there, so
    // the tool runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);

    constexpr int size = 100;
    QImage image(size, size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    QRadialGradient sky(50, 40, 80);
    sky.setColorAt(0, QColor(40, 44, 90));
    sky.setColorAt(1, QColor(8, 8, 24));
    painter.fillRect(image.rect(), sky);

    // The strand sags between its ends like a cable.
    const auto strandY = [](double x) { return 30 + 40 * std::sin(M_PI * (x - 8) / 84); };
    // strandY gives 30 at x = 8 and x = 92 and peaks at 70 for x = 50, which is lower in the
    // image. The path follows it in 1-pixel steps.
    QPainterPath cable;
    cable.moveTo(2, strandY(2));
    for (int x = 3; x <= 98; ++x)
        cable.lineTo(x, strandY(x));
    painter.setPen(QPen(QColor(150, 150, 160), 2));
    painter.drawPath(cable);

    const QColor lights[8] = {{255, 40, 40}, {255, 150, 0},  {255, 240, 0},  {60, 230, 60},
                              {0, 220, 220}, {60, 110, 255}, {170, 70, 255}, {255, 80, 200}};
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 8; ++i) {
        // x runs from 10 to 89.8, so every light sits on the sagging part between the strand's
        // ends.
        const double x = 10 + i * 11.4;
        const QPointF centre(x, strandY(x));
        // A translucent halo of radius 11 fades to transparent, and a lighter core of radius 3.5
        // is drawn over it.
        QRadialGradient glow(centre, 11);
        QColor halo = lights[i];
        halo.setAlpha(150);
        glow.setColorAt(0, halo);
        glow.setColorAt(1, QColor(0, 0, 0, 0));
        painter.setBrush(glow);
        painter.drawEllipse(centre, 11, 11);
        painter.setBrush(lights[i].lighter(130));
        painter.drawEllipse(centre, 3.5, 3.5);
    }
    painter.end();
    // The tool exits with 0 when the save succeeds, 1 when it fails and 2 on a wrong argument
    // count. The JPEG is written at quality 90.
    return image.save(QString::fromLocal8Bit(argv[1]), "JPG", 90) ? 0 : 1;
}
