/*
 * Passes the widget's paint and mouse events to the callbacks its owner sets, and skips any
 * callback left empty. Press and move pass the key and button state and the point in whole pixels;
 * release passes nothing.
 */
#include "PaintBox.h"

#include <QMouseEvent>
#include <QPainter>

PaintBox::PaintBox(QWidget* parent) : QWidget(parent) {
    // Tracking makes moves arrive with no button held, so onMouseMove also sees hovering.
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
    setFocusPolicy(Qt::NoFocus);
    // The paint handler covers every pixel, so Qt need not clear the area first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PaintBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (onPaint)
        onPaint(painter);
}

void PaintBox::mousePressEvent(QMouseEvent* event) {
    if (onMouseDown)
        onMouseDown(shiftStateOf(*event), event->position().toPoint().x(),
                    event->position().toPoint().y());
}

void PaintBox::mouseMoveEvent(QMouseEvent* event) {
    if (onMouseMove)
        onMouseMove(shiftStateOf(*event), event->position().toPoint().x(),
                    event->position().toPoint().y());
}

void PaintBox::mouseReleaseEvent(QMouseEvent*) {
    if (onMouseUp)
        onMouseUp();
}

ShiftState shiftStateOf(const QMouseEvent& event) {
    ShiftState state;
    state.shift = event.modifiers().testFlag(Qt::ShiftModifier);
    state.ctrl = event.modifiers().testFlag(Qt::ControlModifier);
    state.left = event.buttons().testFlag(Qt::LeftButton);
    state.right = event.buttons().testFlag(Qt::RightButton);
    return state;
}
