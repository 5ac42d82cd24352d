/*
 * Paints a black one-pixel frame with the fill colour inside, and repaints only when setBrushColor
 * gets a different colour.
 */
#include "Shape.h"

#include <QPainter>

Shape::Shape(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void Shape::setBrushColor(const QColor& color) {
    if (color == fill)
        return;
    fill = color;
    update();
}

void Shape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.fillRect(rect().adjusted(1, 1, -1, -1), fill);
}
