#pragma once

#include "TableDifference.h"

#include <gtest/gtest.h>

// EXPECT_TRUE(sameTable(actual, expected)) fails naming the first field that differs.
inline testing::AssertionResult sameTable(const SequenceTable& actual,
                                          const SequenceTable& expected) {
    const std::string difference = firstDifference(actual, expected);
    if (difference.empty())
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << difference;
}

// The three-slot sequence used as the worked example of the file format: slot 1 has hold 2,
// fade 5, LED 0 red and LED 7 white; everything else is as in a new table.
SequenceTable exampleTable();

// A table where every field differs from a new table's, so that untouched fields show.
SequenceTable patternedTable();

// Every slot different (colours from the slot and LED numbers, every hold and fade code) and
// nothing selected: what a light holds and gives back.
SequenceTable distinctSlotsTable(int activeSlots);
