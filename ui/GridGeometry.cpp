#include "GridGeometry.h"

#include "Sequencetable.h"

namespace {

constexpr int FIRST_COLUMN = 35;
constexpr int FIRST_ROW = 30;
constexpr int PITCH = 15;
constexpr int CELL_SIZE = 12;
constexpr int ROW_COUNT = 10;
// The active-slots frame stands this far above the first colour row and below the FADE row.
constexpr int FRAME_STANDOFF = 3;

int slotLeft(int slot) {
    return FIRST_COLUMN + PITCH * slot;
}

} // namespace

GridBox backgroundBox() {
    return {0, 0, GRID_WIDTH, GRID_HEIGHT};
}

GridBox rowBox(int slot, int row) {
    const int left = slotLeft(slot);
    const int top = FIRST_ROW + PITCH * row;
    return {left, top, left + CELL_SIZE, top + CELL_SIZE};
}

GridBox selectionRing(int slot, int row, int ring) {
    const GridBox cell = rowBox(slot, row);
    const int grow = ring + 1;
    return {cell.left - grow, cell.top - grow, cell.right + grow, cell.bottom + grow};
}

GridBox activeSlotsFrame(int activeSlots) {
    // A count from a file may be anything; past these bounds the frame looks the same (clipped
    // at the right edge, or nothing at all), and the arithmetic cannot overflow.
    const int count = activeSlots < -1 ? -1 : activeSlots > 100 ? 100 : activeSlots;
    // Its sides are the outer selection rings of the first and the last active slot.
    const GridBox first = selectionRing(0, 0, 1);
    const GridBox last = selectionRing(count - 1, 0, 1);
    return {first.left, rowBox(0, 0).top - FRAME_STANDOFF, last.right,
            rowBox(0, FADE_ROW).bottom + FRAME_STANDOFF};
}

int centredTextLeft(int slot, int textWidth) {
    return slotLeft(slot) + (CELL_SIZE - textWidth) / 2;
}

GridBox numberBand(int slot) {
    const GridBox column = rowBox(slot, 0);
    return {column.left, NUMBER_TEXT_TOP, column.right, column.top};
}

bool gridHitTest(int x, int y, int& slot, int& row) {
    for (int i = 0; i < int(SLOT_COUNT); ++i) {
        // The outline column on the left never hits.
        const GridBox column = rowBox(i, 0);
        if (!(column.left < x && x < column.right))
            continue;
        // A row hits one pixel lower than its box: from below its top outline to just below its
        // bottom outline.
        for (int j = 0; j < ROW_COUNT; ++j) {
            const GridBox box = rowBox(i, j);
            if (box.top < y && y <= box.bottom) {
                slot = i;
                row = j;
                return true;
            }
        }
        const GridBox band = numberBand(i);
        if (band.top < y && y < band.bottom) {
            slot = i;
            row = NUMBER_ROW;
            return true;
        }
    }
    return false;
}
