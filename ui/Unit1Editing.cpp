#include "Unit1.h"

#include "GridGeometry.h"
#include "PaintBox.h"
#include "PreviewWindow.h"
#include "ScreenColor.h"
#include "Sequencetable.h"
#include "Shape.h"
#include "TimeCode.h"

#include <QComboBox>
#include <QScrollBar>
#include <algorithm>

void TForm1::FormActivate() {
    if (activatedOnce)
        return;
    leftRed = leftGreen = leftBlue = 15;
    moveScrollBarsToLeftColor();
    rightRed = rightGreen = rightBlue = 0;
    showLeftColor();
    showRightColor();
    activatedOnce = true;
}

// Every change of the table ends here, so the preview follows it from here too.
void TForm1::repaintGrid() {
    PaintBox1->repaint();
    if (previewWindow)
        previewWindow->sequenceChanged();
}

// Stores a brush colour in a colour cell, or the selected time code in a HOLD or FADE cell.
void TForm1::paintCell(int slot, int row, int red, int green, int blue) {
    if (row >= 0 && row < int(CELL_COUNT)) {
        sequenceTable.setColor(unsigned(slot), unsigned(row), uint8_t(red), uint8_t(green),
                               uint8_t(blue));
        previewSlot(currentSlot);
        return;
    }
    // Typed text that matches no time item selects none; then there is no code to store.
    const int timeCode = timeComboBox->currentIndex();
    if (timeCode < 0 || timeCode >= int(TIME_CODE_COUNT))
        return;
    if (row == HOLD_ROW)
        sequenceTable.setHold(unsigned(slot), uint8_t(timeCode));
    else if (row == FADE_ROW)
        sequenceTable.setFade(unsigned(slot), uint8_t(timeCode));
}

// A press and a move run the same steps; a move neither clears the selection nor starts a drag
// along the number band, and it takes the number band only with the left button.
void TForm1::gridMouseEvent(ShiftState shift, int x, int y, bool press) {
    if (press && !shift.shift && !shift.right)
        sequenceTable.clearSelection();

    int slot = 0, row = 0;
    if (!hitTest(x, y, slot, row))
        return;

    if (row == NUMBER_ROW && (press || shift.left)) {
        currentSlot = slot;
        previewSlot(slot);
        repaintGrid();
        if (press)
            headerDrag = true;
    }

    if (shift.shift) {
        if (shift.left)
            sequenceTable.selectCell(unsigned(slot), unsigned(row));
        if (shift.right)
            sequenceTable.deselectCell(unsigned(slot), unsigned(row));
        repaintGrid();
        return;
    }

    if (headerDrag)
        return;

    const bool colorRow = row >= 0 && row < int(CELL_COUNT);
    // Ctrl picks the cell's colour into the brush of the button held; with both, the left.
    if (shift.ctrl && (shift.left || shift.right)) {
        if (colorRow) {
            uint8_t red = 0, green = 0, blue = 0;
            sequenceTable.getColor(unsigned(slot), unsigned(row), red, green, blue);
            if (shift.left) {
                leftRed = red;
                leftGreen = green;
                leftBlue = blue;
                showLeftColor();
                moveScrollBarsToLeftColor();
            } else {
                rightRed = red;
                rightGreen = green;
                rightBlue = blue;
                showRightColor();
            }
        }
        return;
    }

    if (!shift.left && !shift.right) {
        repaintGrid();
        return;
    }
    changeSequence(colorRow ? "Paint" : "Set Time", [&] {
        if (shift.left)
            paintCell(slot, row, leftRed, leftGreen, leftBlue);
        if (shift.right)
            paintCell(slot, row, rightRed, rightGreen, rightBlue);
    });
}

// What a press paints, and every move until the release, is one step.
void TForm1::PaintBox1MouseDown(ShiftState shift, int x, int y) {
    startStroke();
    gridMouseEvent(shift, x, y, true);
}

void TForm1::PaintBox1MouseMove(ShiftState shift, int x, int y) {
    gridMouseEvent(shift, x, y, false);
}

void TForm1::PaintBox1MouseUp() {
    headerDrag = false;
    endStroke();
}

void TForm1::FormMouseWheel(int wheelDelta, bool& handled) {
    // The count is only kept in range by the commands that set it; a count from elsewhere must
    // not move the current slot out of the table.
    const int activeSlots = std::clamp(sequenceTable.getActiveSlots(), 1, int(SLOT_COUNT));
    if (wheelDelta > 0)
        currentSlot = currentSlot < activeSlots - 1 ? currentSlot + 1 : 0;
    else
        currentSlot = currentSlot > 0 ? currentSlot - 1 : activeSlots - 1;
    previewSlot(currentSlot);
    repaintGrid();
    handled = true;
}

void TForm1::changeColorScrollbar() {
    if (syncingScrollBars)
        return;
    leftRed = redScrollBar->value();
    leftGreen = greenScrollBar->value();
    leftBlue = blueScrollBar->value();
    showLeftColor();
    showRightColor();
}

void TForm1::applyToSelectedButtonClick() {
    changeSequence("Apply Main Color", [this] {
        sequenceTable.applyColorToSelected(uint8_t(leftRed), uint8_t(leftGreen), uint8_t(leftBlue));
        previewSlot(currentSlot);
    });
}

void TForm1::swapButtonClick() {
    std::swap(leftRed, rightRed);
    std::swap(leftGreen, rightGreen);
    std::swap(leftBlue, rightBlue);
    showLeftColor();
    showRightColor();
}

void TForm1::selectAllSlotsButtonClick() {
    for (unsigned slot = 0; slot < SLOT_COUNT; ++slot)
        for (unsigned cell = 0; cell < CELL_COUNT; ++cell)
            sequenceTable.selectCell(slot, cell);
    repaintGrid();
}

void TForm1::markAsLastSlotButtonClick() {
    changeSequence("Make Last Slot", [this] { sequenceTable.setActiveSlots(currentSlot + 1); });
}

// A scroll bar reports a move from inside its setter; the guard keeps changeColorScrollbar from
// taking the program's own moves for the user's.
void TForm1::moveScrollBarsToLeftColor() {
    syncingScrollBars = true;
    redScrollBar->setValue(leftRed);
    greenScrollBar->setValue(leftGreen);
    blueScrollBar->setValue(leftBlue);
    syncingScrollBars = false;
}

void TForm1::showLeftColor() {
    colorShapeLeft->setBrushColor(
        fromScreenColor(screenColor(uint8_t(leftRed), uint8_t(leftGreen), uint8_t(leftBlue))));
}

void TForm1::showRightColor() {
    colorShapeRight->setBrushColor(
        fromScreenColor(screenColor(uint8_t(rightRed), uint8_t(rightGreen), uint8_t(rightBlue))));
}
