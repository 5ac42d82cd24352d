#include "TimeCode.h"

const char* const TIME_CODE_LABELS[TIME_CODE_COUNT] = {
    "0 - Instantly",  "1 - 1/10 Second", "2 - 1/4 Second", "3 - 1/2 Second",
    "4 - 1 Second",   "5 - 2.5 Seconds", "6 - 5 Seconds",  "7 - 10 Seconds",
    "8 - 15 Seconds", "9 - 30 Seconds",  "A - 1 Minute",   "B - 2.5 Minutes",
    "C - 5 Minutes",  "D - 10 Minutes",  "E - 15 Minutes", "F - 30 Minutes",
};
