/*
 * Checks that a FormWheelRouter on a window sends wheel steps over that window or its controls to
 * its callback. When the callback marks a step handled, the controls keep their values. Controls
 * in other windows, and steps left unhandled, scroll as usual.
 */
#include "FormFixture.h"
#include "FormWheelRouter.h"

#include <QApplication>
#include <QComboBox>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

// Builds a vertical wheel step at the widget's centre and delivers it synchronously; 120 is one
// standard notch.
void turnWheel(QWidget* over, int delta) {
    const QPointF at(over->width() / 2.0, over->height() / 2.0);
    QWheelEvent wheel(at, over->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(over, &wheel);
}

TEST(WheelRouter, EveryStepOverAnyControlGoesToTheWindowsHandlerOnly) {
    QWidget window;
    auto* bar = new QScrollBar(Qt::Horizontal, &window);
    bar->setRange(0, 15);
    bar->setValue(7);
    auto* combo = new QComboBox(&window);
    combo->addItems({"a", "b", "c"});
    combo->setCurrentIndex(1);
    QWidget otherWindow;
    auto* otherBar = new QScrollBar(Qt::Horizontal, &otherWindow);
    otherBar->setRange(0, 15);
    otherBar->setValue(7);

    std::vector<int> deltas;
    // The callback records each delta in the order it arrives and claims every step.
    new FormWheelRouter(&window, [&](int delta, bool& handled) {
        deltas.push_back(delta);
        handled = true;
    });
    turnWheel(bar, 120);
    turnWheel(combo, -120);
    turnWheel(&window, 15);
    turnWheel(otherBar, 120);

    // The step over the other window's bar is not recorded.
    EXPECT_EQ(deltas, (std::vector<int>{120, -120, 15}));
    EXPECT_EQ(bar->value(), 7);
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_NE(otherBar->value(), 7); // another window's controls scroll as usual
}

TEST(WheelRouter, AnUnhandledStepReachesTheControl) {
    QWidget window;
    auto* bar = new QScrollBar(Qt::Horizontal, &window);
    bar->setRange(0, 15);
    bar->setValue(7);
    // The callback declines every step, so the bar must move.
    new FormWheelRouter(&window, [](int, bool& handled) { handled = false; });
    turnWheel(bar, -120);
    EXPECT_NE(bar->value(), 7);
}

} // namespace
