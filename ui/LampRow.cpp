/*
 * Shows the eight LEDs as lamps. setLamps keeps the latest lamp values and asks for a repaint only
 * when they differ. paintEvent renders them into an RGB picture through the playback lamp routine,
 * copies that onto the widget, then draws a grey rim round each lamp at lampRect, which uses the
 * same size and gap.
 */
#include "LampRow.h"

#include "LampPicture.h"

#include <QImage>
#include <QPainter>

namespace {

constexpr int LEDS = 8;

// A quarter of the lamp size, rounded down: 48 gives 12, 20 gives 5.
int gapFor(int lampSize) {
    return lampSize / 4;
}

} // namespace

QRect lampRect(int led, QSize rowSize, int lampSize) {
    const playback::LampSquare square =
        playback::lampSquare(led, rowSize.width(), rowSize.height(), lampSize, gapFor(lampSize));
    return {square.left, square.top, square.size, square.size};
}

LampRow::LampRow(QWidget* parent, int lampSize) : QWidget(parent), lampSize(lampSize) {
    const int gap = gapFor(lampSize);
    // Eight lamps with a gap before, between and after them: for 48 that is 8*48 + 9*12 = 492 by
    // 48 + 24 = 72 pixels.
    setMinimumSize(LEDS * lampSize + (LEDS + 1) * gap, lampSize + 2 * gap);
    setAutoFillBackground(true);
    QPalette dark = palette();
    const playback::Rgb background = playback::LIGHT_BACKGROUND;
    dark.setColor(QPalette::Window, QColor(background.red, background.green, background.blue));
    setPalette(dark);
}

void LampRow::setLamps(const playback::Lamps& lamps) {
    if (lamps == shown)
        return;
    shown = lamps;
    update();
}

void LampRow::paintEvent(QPaintEvent*) {
    playback::Picture picture(width(), height(), playback::LIGHT_BACKGROUND);
    playback::drawLamps(picture, shown, lampSize, gapFor(lampSize));
    QPainter painter(this);
    painter.drawImage(0, 0,
                      QImage(picture.rgb.data(), picture.width, picture.height, picture.width * 3,
                             QImage::Format_RGB888));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(90, 90, 90), 2));
    painter.setBrush(Qt::NoBrush);
    for (int led = 0; led < LEDS; ++led)
        painter.drawEllipse(lampRect(led, size(), lampSize).adjusted(1, 1, -1, -1));
}
