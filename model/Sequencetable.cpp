/*
 * Holds the editor's one sequence table and its accessors. Each per-cell or per-slot read and
 * write checks the index first, so an out-of-range slot or cell reads as 0 and is ignored on
 * write, while channel values and codes are stored as given. Selection is a flag per cell that
 * applyColorToSelected uses to recolour many cells at once; sameSequence compares two tables
 * without it.
 */
#include "Sequencetable.h"

SequenceTable sequenceTable;

void SequenceTable::clearSelection() {
    for (Slot& slot : slots)
        for (Cell& cell : slot.cells)
            cell.selected = 0;
}

uint32_t screenColor(uint8_t red, uint8_t green, uint8_t blue) {
    // Each channel goes into the high nibble of its own byte, red lowest: red 15, green 1, blue 0
    // gives 0x0010F0.
    return (uint32_t(red) << 4) | (uint32_t(green) << 12) | (uint32_t(blue) << 20);
}

uint32_t SequenceTable::displayColor(unsigned slot, unsigned cell) const {
    if (!inRange(slot, cell))
        return 0;
    const Cell& c = slots[slot].cells[cell];
    return screenColor(c.red, c.green, c.blue);
}

void SequenceTable::getColor(unsigned slot, unsigned cell, uint8_t& red, uint8_t& green,
                             uint8_t& blue) const {
    // Out of range, the output arguments keep whatever the caller put in them, which is why the
    // writer zeroes them first.
    if (!inRange(slot, cell))
        return;
    const Cell& c = slots[slot].cells[cell];
    red = c.red;
    green = c.green;
    blue = c.blue;
}

void SequenceTable::setColor(unsigned slot, unsigned cell, uint8_t red, uint8_t green,
                             uint8_t blue) {
    if (!inRange(slot, cell))
        return;
    Cell& c = slots[slot].cells[cell];
    c.red = red;
    c.green = green;
    c.blue = blue;
}

uint8_t SequenceTable::isSelected(unsigned slot, unsigned cell) const {
    return inRange(slot, cell) ? slots[slot].cells[cell].selected : 0;
}

void SequenceTable::selectCell(unsigned slot, unsigned cell) {
    if (inRange(slot, cell))
        slots[slot].cells[cell].selected = 1;
}

void SequenceTable::deselectCell(unsigned slot, unsigned cell) {
    if (inRange(slot, cell))
        slots[slot].cells[cell].selected = 0;
}

void SequenceTable::applyColorToSelected(uint8_t red, uint8_t green, uint8_t blue) {
    // Touches every slot, active or not; cells without the flag keep their colour.
    for (Slot& slot : slots)
        for (Cell& cell : slot.cells)
            if (cell.selected) {
                cell.red = red;
                cell.green = green;
                cell.blue = blue;
            }
}

uint8_t SequenceTable::getHold(unsigned slot) const {
    return slot < SLOT_COUNT ? slots[slot].hold : 0;
}

uint8_t SequenceTable::getFade(unsigned slot) const {
    return slot < SLOT_COUNT ? slots[slot].fade : 0;
}

void SequenceTable::setHold(unsigned slot, uint8_t code) {
    if (slot < SLOT_COUNT)
        slots[slot].hold = code;
}

void SequenceTable::setFade(unsigned slot, uint8_t code) {
    if (slot < SLOT_COUNT)
        slots[slot].fade = code;
}

bool sameSequence(const SequenceTable& a, const SequenceTable& b) {
    if (a.getActiveSlots() != b.getActiveSlots())
        return false;
    for (unsigned slot = 0; slot < SLOT_COUNT; ++slot) {
        if (a.getHold(slot) != b.getHold(slot) || a.getFade(slot) != b.getFade(slot))
            return false;
        for (unsigned cell = 0; cell < CELL_COUNT; ++cell)
            if (a.displayColor(slot, cell) != b.displayColor(slot, cell))
                return false;
    }
    return true;
}
