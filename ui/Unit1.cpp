#include "Unit1.h"

#include "GridGeometry.h"

// Placeholder until the window is built.
TForm1* Form1 = nullptr;

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {}
TForm1::~TForm1() = default;
void TForm1::updateCaption() {}
bool TForm1::hitTest(int x, int y, int& slot, int& row) const {
    return gridHitTest(x, y, slot, row);
}
void TForm1::FormActivate() {}
void TForm1::PaintBox1Paint() {}
void TForm1::About1Click() {}
bool TForm1::event(QEvent* event) {
    return QMainWindow::event(event);
}
void TForm1::showLeftColor() {}
void TForm1::showRightColor() {}
