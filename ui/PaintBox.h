#pragma once

#include "ShiftState.h"

#include <QWidget>
#include <functional>

class QPainter;

// A drawing surface that hands its paint and mouse events to its owner's handlers. While the
// paint handler runs, canvas() is the painter of the surface.
class PaintBox : public QWidget {
    Q_OBJECT

public:
    explicit PaintBox(QWidget* parent = nullptr);

    std::function<void()> onPaint;
    std::function<void(ShiftState, int, int)> onMouseDown;
    std::function<void(ShiftState, int, int)> onMouseMove;
    std::function<void()> onMouseUp;

    // The painter of the paint event in progress, or nullptr outside one.
    QPainter* canvas() const { return activeCanvas; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPainter* activeCanvas = nullptr;
};

// The keys and buttons of a mouse event; for a press Qt already counts the pressed button.
ShiftState shiftStateOf(const QMouseEvent& event);
