#include "GridGeometry.h"

#include "Sequencetable.h"

namespace {

constexpr int FIRST_COLUMN = 35;
constexpr int FIRST_ROW = 30;
constexpr int PITCH = 15;
constexpr int CELL_SIZE = 12;
constexpr int ROW_COUNT = 10;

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
    return {33, 27, PITCH * count + 34, 180};
}

int centredTextLeft(int slot, int textWidth) {
    return slotLeft(slot) + (CELL_SIZE - textWidth) / 2;
}

bool gridHitTest(int x, int y, int& slot, int& row) {
    // A row hits one pixel lower than its box: from below its top outline to just below its
    // bottom outline. The outline column on the left never hits.
    for (int i = 0; i < int(SLOT_COUNT); ++i) {
        const int left = slotLeft(i);
        if (!(left < x && x < left + CELL_SIZE))
            continue;
        for (int j = 0; j < ROW_COUNT; ++j) {
            const int top = FIRST_ROW + PITCH * j;
            if (top < y && y < top + CELL_SIZE + 1) {
                slot = i;
                row = j;
                return true;
            }
        }
        if (NUMBER_TEXT_TOP < y && y < FIRST_ROW) {
            slot = i;
            row = NUMBER_ROW;
            return true;
        }
    }
    return false;
}
