#pragma once

#include "ColourText.h"
#include "Sequencetable.h"

#include <algorithm>
#include <cstdint>

namespace generate {

// The part of a table a generator may write: its slots are numbered from 0 and its LEDs are
// positions 0..ledCount()-1 in LED order. Writes outside it are ignored, so that the rest of the
// table stays exactly as it was.
class Canvas {
public:
    Canvas(SequenceTable& table, unsigned first, unsigned count, uint8_t leds);

    unsigned slotCount() const { return count; }
    unsigned ledCount() const { return positions; }

    void paint(unsigned slot, unsigned position, const Levels& colour);
    void paintAll(unsigned slot, const Levels& colour);
    void times(unsigned slot, TimeCode hold, TimeCode fade);

private:
    SequenceTable& table;
    unsigned first;
    unsigned count;
    unsigned positions = 0;
    unsigned ledOf[CELL_COUNT] = {};
};

} // namespace generate
