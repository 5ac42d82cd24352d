/*
 * Maps each of the 16 hold and fade codes, by index, to its label in the editor's time list and
 * its time in milliseconds.
 */
#include "TimeCode.h"

const TimeCodeMeaning TIME_CODES[TIME_CODE_COUNT] = {
    {"0 - Instantly", 0},        {"1 - 1/10 Second", 100},   {"2 - 1/4 Second", 250},
    {"3 - 1/2 Second", 500},     {"4 - 1 Second", 1000},     {"5 - 2.5 Seconds", 2500},
    {"6 - 5 Seconds", 5000},     {"7 - 10 Seconds", 10000},  {"8 - 15 Seconds", 15000},
    {"9 - 30 Seconds", 30000},   {"A - 1 Minute", 60000},    {"B - 2.5 Minutes", 150000},
    {"C - 5 Minutes", 300000},   {"D - 10 Minutes", 600000}, {"E - 15 Minutes", 900000},
    {"F - 30 Minutes", 1800000},
};
