#pragma once

#include "Sequencetable.h"

// How codes and channels are written, in the grid and in sequence files: one upper-case digit.
inline constexpr char HEX_DIGITS[] = "0123456789ABCDEF";

constexpr unsigned TIME_CODE_COUNT = 16;

// The label of each time code in the editor's time list, indexed by the code.
extern const char* const TIME_CODE_LABELS[TIME_CODE_COUNT];
