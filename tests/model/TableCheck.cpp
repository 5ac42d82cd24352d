/*
 * Compares two SequenceTables for tests and builds the two fixture tables the header declares.
 * sameTable checks the active slot count first, then for each slot its hold and fade, then each
 * cell's red, green and blue and its selection. It stops at the first mismatch and returns a
 * failure labelled by where(), so fields after that one go unchecked.
 */
#include "TableCheck.h"

#include <string>

namespace {

// Builds labels such as "slot 3 hold" or, with a cell, "slot 3 cell 7 blue" for sameTable's
// failure messages.
std::string where(unsigned slot, const char* field) {
    return "slot " + std::to_string(slot) + " " + field;
}

std::string where(unsigned slot, unsigned cell, const char* field) {
    return "slot " + std::to_string(slot) + " cell " + std::to_string(cell) + " " + field;
}

} // namespace

testing::AssertionResult sameTable(const SequenceTable& actual, const SequenceTable& expected) {
    // Takes int so that uint8_t channels and bools print as numbers rather than as characters.
    auto differs = [](const std::string& field, int got, int want) {
        return testing::AssertionFailure() << field << " is " << got << ", expected " << want;
    };
    if (actual.getActiveSlots() != expected.getActiveSlots())
        return differs("activeSlots", actual.getActiveSlots(), expected.getActiveSlots());
    for (unsigned slot = 0; slot < SLOT_COUNT; ++slot) {
        if (actual.getHold(slot) != expected.getHold(slot))
            return differs(where(slot, "hold"), actual.getHold(slot), expected.getHold(slot));
        if (actual.getFade(slot) != expected.getFade(slot))
            return differs(where(slot, "fade"), actual.getFade(slot), expected.getFade(slot));
        for (unsigned cell = 0; cell < CELL_COUNT; ++cell) {
            uint8_t got[3] = {}, want[3] = {};
            actual.getColor(slot, cell, got[0], got[1], got[2]);
            expected.getColor(slot, cell, want[0], want[1], want[2]);
            const char* channelNames[3] = {"red", "green", "blue"};
            for (int channel = 0; channel < 3; ++channel)
                if (got[channel] != want[channel])
                    return differs(where(slot, cell, channelNames[channel]), got[channel],
                                   want[channel]);
            if (actual.isSelected(slot, cell) != expected.isSelected(slot, cell))
                return differs(where(slot, cell, "selected"), actual.isSelected(slot, cell),
                               expected.isSelected(slot, cell));
        }
    }
    return testing::AssertionSuccess();
}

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
        // Each field follows its own formula of slot and cell. For example, slot 0 cell 0 gets
        // hold 1, fade 7, colour 1, 0, 0 and is selected. Slot 1 cell 1 gets colour 3, 4, 12 and
        // is not selected, since 2 % 3 is not 0. Red always falls in 1 to 15, never 0.
        table.setHold(slot, uint8_t((slot + 1) % 16));
        table.setFade(slot, uint8_t((slot + 7) % 16));
        for (unsigned cell = 0; cell < CELL_COUNT; ++cell) {
            table.setColor(slot, cell, uint8_t((slot + cell) % 15 + 1),
                           uint8_t((slot * 3 + cell) % 16), uint8_t((slot * 5 + cell * 7) % 16));
            if ((slot + cell) % 3 == 0)
                table.selectCell(slot, cell);
        }
    }
    return table;
}
