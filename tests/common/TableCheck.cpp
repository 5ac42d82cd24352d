/*
 * Builds the sequence tables that tests compare against: a small one with few non-default values,
 * a patterned one that fills every slot and cell and selects some cells, and one whose slots all
 * differ, with an active count the caller picks.
 */
#include "TableCheck.h"

SequenceTable exampleTable() {
    SequenceTable table;
    table.setActiveSlots(3);
    table.setHold(1, 2);
    table.setFade(1, 5);
    table.setColor(1, 0, 15, 0, 0);
    table.setColor(1, 7, 15, 15, 15);
    return table;
}

SequenceTable patternedTable() {
    SequenceTable table;
    table.setActiveSlots(42);
    for (unsigned slot = 0; slot < SLOT_COUNT; ++slot) {
        table.setHold(slot, uint8_t((slot + 1) % 16));
        table.setFade(slot, uint8_t((slot + 7) % 16));
        for (unsigned cell = 0; cell < CELL_COUNT; ++cell) {
            // The first colour component is (slot + cell) % 15 + 1, so it always lies in 1..15;
            // slot 0, cell 0 gets 1, 0, 0 and is selected, since 0 % 3 == 0.
            table.setColor(slot, cell, uint8_t((slot + cell) % 15 + 1),
                           uint8_t((slot * 3 + cell) % 16), uint8_t((slot * 5 + cell * 7) % 16));
            if ((slot + cell) % 3 == 0)
                table.selectCell(slot, cell);
        }
    }
    return table;
}

// activeSlots goes to setActiveSlots unchecked; unlike patternedTable, colour components here may
// be 0 and no cell is selected.
SequenceTable distinctSlotsTable(int activeSlots) {
    SequenceTable table;
    for (unsigned slot = 0; slot < SLOT_COUNT; ++slot) {
        for (unsigned led = 0; led < CELL_COUNT; ++led)
            table.setColor(slot, led, uint8_t((slot + led) % 16), uint8_t((slot * 3 + led) % 16),
                           uint8_t((slot * 7 + 2 * led) % 16));
        table.setHold(slot, uint8_t(slot % 16));
        // For slot 17, hold is 1 and fade is (1 + 17) % 16 = 2.
        table.setFade(slot, uint8_t((slot / 16 + slot) % 16));
    }
    table.setActiveSlots(activeSlots);
    return table;
}
