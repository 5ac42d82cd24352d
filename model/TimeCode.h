#pragma once

#include "HexDigit.h"
#include "Sequencetable.h"

#include <cstdint>

constexpr unsigned TIME_CODE_COUNT = 16;

// What a hold or fade code stands for: the label of the editor's time list and the time it names
// (our estimate of the light's timing; the light's firmware keeps its own).
struct TimeCodeMeaning {
    const char* label;
    int64_t milliseconds;
};

// Indexed by the code.
extern const TimeCodeMeaning TIME_CODES[TIME_CODE_COUNT];

// The time of `code`, of its low four bits.
inline int64_t timeCodeMilliseconds(TimeCode code) {
    return TIME_CODES[code & 0x0F].milliseconds;
}
