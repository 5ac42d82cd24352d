#pragma once

#include "ShiftState.h"

#include <QWidget>
#include <functional>

class QPainter;

// A drawing surface that hands its paint and mouse events to its owner's handlers; the paint
// handler gets the painter of the surface.
class PaintBox : public QWidget {
    Q_OBJECT

public:
    explicit PaintBox(QWidget* parent = nullptr);

    std::function<void(QPainter&)> onPaint;
    std::function<void(ShiftState, int, int)> onMouseDown;
    std::function<void(ShiftState, int, int)> onMouseMove;
    std::function<void()> onMouseUp;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// The keys and buttons of a mouse event; for a press Qt already counts the pressed button.
ShiftState shiftStateOf(const QMouseEvent& event);
