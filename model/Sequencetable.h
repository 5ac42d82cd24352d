#pragma once

#include <cstdint>

// The one light sequence the editor works on. Indexes are checked, values are not: the parts
// that write channels, codes and the active count keep them in range.

constexpr unsigned SLOT_COUNT = 76;
constexpr unsigned CELL_COUNT = 8;

// Hold and fade codes; the device turns a code into a duration, the editor never does.
using TimeCode = uint8_t;

struct Cell {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t selected = 0;
};

// A blank slot, as a new table has it and as New and the file reader fill in: every LED black,
// hold 0 and fade 4.
constexpr TimeCode BLANK_HOLD = 0;
constexpr TimeCode BLANK_FADE = 4;

struct Slot {
    Cell cells[CELL_COUNT];
    TimeCode hold = BLANK_HOLD;
    TimeCode fade = BLANK_FADE;
};

// Screen colour of 4-bit channels, red in the low byte: each channel c is shown as c * 16.
uint32_t screenColor(uint8_t red, uint8_t green, uint8_t blue);

class SequenceTable {
public:
    SequenceTable() = default;

    void clearSelection();

    // The cell's screenColor.
    uint32_t displayColor(unsigned slot, unsigned cell) const;
    void getColor(unsigned slot, unsigned cell, uint8_t& red, uint8_t& green, uint8_t& blue) const;
    void setColor(unsigned slot, unsigned cell, uint8_t red, uint8_t green, uint8_t blue);

    uint8_t isSelected(unsigned slot, unsigned cell) const;
    void selectCell(unsigned slot, unsigned cell);
    void deselectCell(unsigned slot, unsigned cell);
    void applyColorToSelected(uint8_t red, uint8_t green, uint8_t blue);

    uint8_t getHold(unsigned slot) const;
    uint8_t getFade(unsigned slot) const;
    void setHold(unsigned slot, uint8_t code);
    void setFade(unsigned slot, uint8_t code);

    int32_t getActiveSlots() const { return activeSlots; }
    void setActiveSlots(int32_t count) { activeSlots = count; }

private:
    static bool inRange(unsigned slot, unsigned cell) {
        return slot < SLOT_COUNT && cell < CELL_COUNT;
    }

    Slot slots[SLOT_COUNT];
    int32_t activeSlots = 1;
};

// Whether two tables hold the same sequence: colours, codes and active count; the selection is
// no part of it.
bool sameSequence(const SequenceTable& a, const SequenceTable& b);

// The sequence being edited; it lives for the whole run.
extern SequenceTable sequenceTable;
