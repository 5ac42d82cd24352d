#pragma once

#include "Sequencetable.h"

#include <string_view>

// One slot line's fields as the editor reads them ("slot %02d %c %c - %s", matched field by
// field; a line ends for the patterns at its first NUL byte), and where in the line each came
// from, so that a reader can say which of them were guessed.
struct LenientSlotLine {
    static constexpr size_t CHANNELS = CELL_COUNT * 3;
    static constexpr size_t NOWHERE = size_t(-1);

    // Fields that the line does not give keep the values of a new table's slot.
    TimeCode hold = BLANK_HOLD;
    TimeCode fade = BLANK_FADE;
    uint8_t channels[CHANNELS] = {};

    // The index in the line of the character each was read from; NOWHERE when the line does not
    // give it. The channels given are read from coloursAt on, one character each.
    size_t holdAt = NOWHERE;
    size_t fadeAt = NOWHERE;
    size_t coloursAt = NOWHERE;
    size_t coloursGiven = 0;
};

LenientSlotLine readSlotLineLeniently(std::string_view line);
