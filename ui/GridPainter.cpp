#include "GridPainter.h"

#include "GridGeometry.h"
#include "ScreenColor.h"
#include "Sequencetable.h"
#include "TimeCode.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

const QColor BACKGROUND_FILL(0xCC, 0xCC, 0xCC);
const QColor BACKGROUND_OUTLINE(0xFF, 0xFF, 0xFF);
const QColor CELL_OUTLINE(0x99, 0x99, 0x99);
const QColor SELECTION(0xFF, 0xFF, 0xFF);
const QColor TEXT(0, 0, 0);
const QColor CURRENT_NUMBER(0xFF, 0xFF, 0);
const QColor ACTIVE_FRAME(0, 0, 0);

QRect wholeRect(const GridBox& box) {
    return QRect(box.left, box.top, box.right - box.left, box.bottom - box.top);
}

QRect fillRect(const GridBox& box) {
    return QRect(box.left + 1, box.top + 1, box.right - box.left - 2, box.bottom - box.top - 2);
}

// Drawn as four lines so that a box one pixel wide still shows as a single column.
void frameBox(QPainter& painter, const GridBox& box, const QColor& color) {
    if (box.right <= box.left || box.bottom <= box.top)
        return;
    const int width = box.right - box.left;
    const int height = box.bottom - box.top;
    painter.fillRect(box.left, box.top, width, 1, color);
    painter.fillRect(box.left, box.bottom - 1, width, 1, color);
    painter.fillRect(box.left, box.top, 1, height, color);
    painter.fillRect(box.right - 1, box.top, 1, height, color);
}

} // namespace

GridPainter::GridPainter(const QFont& font) : textFont(font) {
    numbers.reserve(SLOT_COUNT);
    for (unsigned i = 0; i < SLOT_COUNT; ++i)
        numbers.push_back(prepare(QString::number(i)));
    for (unsigned code = 0; code < digits.size(); ++code)
        digits[code] = prepare(QString(QChar(HEX_DIGITS[code])));
    holdLabel = prepare(QStringLiteral("HOLD"));
    fadeLabel = prepare(QStringLiteral("FADE"));
}

GridPainter::Text GridPainter::prepare(const QString& text) const {
    Text prepared;
    prepared.layout.setText(text);
    prepared.layout.setTextFormat(Qt::PlainText);
    prepared.layout.setPerformanceHint(QStaticText::AggressiveCaching);
    prepared.layout.prepare(QTransform(), textFont);
    prepared.width = QFontMetrics(textFont).horizontalAdvance(text);
    return prepared;
}

// Every box is drawn as a filled square in its outline colour with its fill on top, and a
// selected cell's two rings as one white square under the cell: the same pixels as outlining each
// box and ring line by line, at a fraction of the cost. Boxes of different slots and rows never
// overlap, and rings overlap only rings, so no square covers anything drawn before it.
void GridPainter::paint(QPainter& painter, const SequenceTable& table, int currentSlot) {
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBackgroundMode(Qt::TransparentMode);

    const GridBox background = backgroundBox();
    painter.fillRect(fillRect(background), BACKGROUND_FILL);
    frameBox(painter, background, BACKGROUND_OUTLINE);

    for (unsigned slot = 0; slot < SLOT_COUNT; ++slot) {
        for (unsigned cell = 0; cell < CELL_COUNT; ++cell) {
            if (table.isSelected(slot, cell))
                painter.fillRect(wholeRect(selectionRing(int(slot), int(cell), 1)), SELECTION);
            const GridBox box = rowBox(int(slot), int(cell));
            painter.fillRect(wholeRect(box), CELL_OUTLINE);
            painter.fillRect(fillRect(box), fromScreenColor(table.displayColor(slot, cell)));
        }
        for (int row : {HOLD_ROW, FADE_ROW}) {
            const GridBox box = rowBox(int(slot), row);
            painter.fillRect(wholeRect(box), CELL_OUTLINE);
            painter.fillRect(fillRect(box), BACKGROUND_FILL);
        }
    }

    painter.setFont(textFont);
    painter.setPen(TEXT);
    const auto drawCode = [&](int slot, unsigned code, int top) {
        // Codes beyond one digit cannot be shown; such a slot shows no letter.
        if (code < digits.size())
            painter.drawStaticText(centredTextLeft(slot, digits[code].width), top,
                                   digits[code].layout);
    };
    for (unsigned slot = 0; slot < SLOT_COUNT; ++slot) {
        if (int(slot) != currentSlot)
            painter.drawStaticText(centredTextLeft(int(slot), numbers[slot].width), NUMBER_TEXT_TOP,
                                   numbers[slot].layout);
        drawCode(int(slot), table.getHold(slot), HOLD_TEXT_TOP);
        drawCode(int(slot), table.getFade(slot), FADE_TEXT_TOP);
    }
    painter.drawStaticText(LABEL_LEFT, HOLD_TEXT_TOP, holdLabel.layout);
    painter.drawStaticText(LABEL_LEFT, FADE_TEXT_TOP, fadeLabel.layout);
    if (currentSlot >= 0 && currentSlot < int(SLOT_COUNT)) {
        painter.setPen(CURRENT_NUMBER);
        painter.drawStaticText(centredTextLeft(currentSlot, numbers[currentSlot].width),
                               NUMBER_TEXT_TOP, numbers[currentSlot].layout);
    }

    frameBox(painter, activeSlotsFrame(table.getActiveSlots()), ACTIVE_FRAME);
}
