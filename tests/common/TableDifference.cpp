/*
 * Compares two sequence tables field by field in a fixed order and stops at the first field that
 * differs: the active slot count, then for each slot its hold and fade, then for each cell its
 * red, green and blue and its selection. The two `where` overloads build the location words, and
 * the `differs` lambda adds the two values to them. An empty string comes back only when no field
 * differed.
 */
#include "TableDifference.h"

#include <string>

namespace {

std::string where(unsigned slot, const char* field) {
    return "slot " + std::to_string(slot) + " " + field;
}

std::string where(unsigned slot, unsigned cell, const char* field) {
    return "slot " + std::to_string(slot) + " cell " + std::to_string(cell) + " " + field;
}

} // namespace

std::string firstDifference(const SequenceTable& actual, const SequenceTable& expected) {
    auto differs = [](const std::string& field, int got, int want) {
        return field + " is " + std::to_string(got) + ", expected " + std::to_string(want);
    };
    // The count is checked before any slot, so when both the count and some slot differ, the count
    // is the one reported.
    if (actual.getActiveSlots() != expected.getActiveSlots())
        return differs("activeSlots", actual.getActiveSlots(), expected.getActiveSlots());
    for (unsigned slot = 0; slot < SLOT_COUNT; ++slot) {
        if (actual.getHold(slot) != expected.getHold(slot))
            return differs(where(slot, "hold"), actual.getHold(slot), expected.getHold(slot));
        if (actual.getFade(slot) != expected.getFade(slot))
            return differs(where(slot, "fade"), actual.getFade(slot), expected.getFade(slot));
        for (unsigned cell = 0; cell < CELL_COUNT; ++cell) {
            // Channels are compared one at a time, so the message names the first channel that
            // differs, in the order red, green, blue.
            uint8_t got[3] = {}, want[3] = {};
            actual.getColor(slot, cell, got[0], got[1], got[2]);
            expected.getColor(slot, cell, want[0], want[1], want[2]);
            const char* channelNames[3] = {"red", "green", "blue"};
            for (int channel = 0; channel < 3; ++channel)
                if (got[channel] != want[channel])
                    return differs(where(slot, cell, channelNames[channel]), got[channel],
                                   want[channel]);
            // The two `bool`s pass through the `int` parameters of `differs`, so a selection
            // difference reads as 0 or 1.
            if (actual.isSelected(slot, cell) != expected.isSelected(slot, cell))
                return differs(where(slot, cell, "selected"), actual.isSelected(slot, cell),
                               expected.isSelected(slot, cell));
        }
    }
    return {};
}
