#pragma once

#include "HexDigit.h"
#include "Sequencetable.h"

constexpr unsigned TIME_CODE_COUNT = 16;

// The label of each time code in the editor's time list, indexed by the code.
extern const char* const TIME_CODE_LABELS[TIME_CODE_COUNT];
