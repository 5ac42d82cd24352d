/*
 * Draws the light's eight LEDs as round lamps, each filled with the colour made of its red, green
 * and blue entries in the stored Lamps. setLamps keeps the values and asks for a repaint only when
 * they change; paintEvent then places every lamp with lampRect.
 */
#include "LampRow.h"

#include "CommandSet.h"

#include <QPainter>
#include <algorithm>

namespace {

constexpr int LEDS = 8;
constexpr int LAMP_SIZE = 48;
constexpr int GAP = 12;

} // namespace

QRect lampRect(int led, QSize rowSize) {
    // Each lamp takes an equal share of the width after nine gaps, at most LAMP_SIZE and at least
    // 8 pixels. For a width of 500 this is (500 - 108) / 8 = 49, so 48.
    const int size = std::max(8, std::min(LAMP_SIZE, (rowSize.width() - GAP * (LEDS + 1)) / LEDS));
    const int rowWidth = LEDS * size + (LEDS - 1) * GAP;
    // The row is centred: at size 48 it is 8 * 48 + 7 * 12 = 468 wide, so a width of 500 starts
    // lamp 0 at 16.
    const int left = (rowSize.width() - rowWidth) / 2 + led * (size + GAP);
    const int top = (rowSize.height() - size) / 2;
    return {left, top, size, size};
}

LampRow::LampRow(QWidget* parent) : QWidget(parent) {
    // 492 by 72 is the smallest size at which every lamp gets its full 48 pixels with a gap on
    // each side.
    setMinimumSize(LEDS * LAMP_SIZE + (LEDS + 1) * GAP, LAMP_SIZE + 2 * GAP);
    setAutoFillBackground(true);
    QPalette dark = palette();
    dark.setColor(QPalette::Window, QColor(24, 24, 24));
    setPalette(dark);
}

void LampRow::setLamps(const vlight::Lamps& lamps) {
    if (lamps == shown)
        return;
    shown = lamps;
    update();
}

void LampRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int led = 0; led < LEDS; ++led) {
        const QRect lamp = lampRect(led, size());
        painter.setPen(QPen(QColor(90, 90, 90), 2));
        painter.setBrush(
            QColor(shown[redIndex(led)], shown[greenIndex(led)], shown[blueIndex(led)]));
        // Shrunk by one pixel on each side so that the 2-pixel outline stays inside the lamp's
        // square.
        painter.drawEllipse(lamp.adjusted(1, 1, -1, -1));
    }
}
