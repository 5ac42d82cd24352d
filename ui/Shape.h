#pragma once

#include <QColor>
#include <QWidget>

// A rectangle filled with one colour inside a one-pixel black outline.
class Shape : public QWidget {
    Q_OBJECT

public:
    explicit Shape(QWidget* parent = nullptr);

    QColor brushColor() const { return fill; }
    void setBrushColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor fill = Qt::white;
};
