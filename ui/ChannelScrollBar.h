#pragma once

#include <QScrollBar>

// A horizontal colour-channel scroll bar whose Left and Right keys move the handle the way they
// point. QScrollBar inverts its controls so that Up and Page Up move towards the start, and in
// Qt 6 that inversion also swaps Left and Right; Up, Down, Page Up and Page Down stay as they are.
class ChannelScrollBar : public QScrollBar {
public:
    explicit ChannelScrollBar(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
