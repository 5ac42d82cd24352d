#include "ChannelScrollBar.h"

#include <QKeyEvent>

ChannelScrollBar::ChannelScrollBar(QWidget* parent) : QScrollBar(Qt::Horizontal, parent) {}

void ChannelScrollBar::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key != Qt::Key_Left && key != Qt::Key_Right)
        return QScrollBar::keyPressEvent(event);
    // The start of the bar is at the left, or at the right when it is laid out right to left.
    const bool startIsLeft = isRightToLeft() == invertedAppearance();
    const bool towardsStart = (key == Qt::Key_Left) == startIsLeft;
    triggerAction(towardsStart ? SliderSingleStepSub : SliderSingleStepAdd);
    event->accept();
}
