#pragma once

#include "Sequencetable.h"

#include <gtest/gtest.h>

// Compares every field of two tables, selection included, and names the first difference.
testing::AssertionResult sameTable(const SequenceTable& actual, const SequenceTable& expected);

// The three-slot sequence used as the worked example of the file format: slot 1 has hold 2,
// fade 5, LED 0 red and LED 7 white; everything else is as in a new table.
SequenceTable exampleTable();

// A table where every field differs from a new table's, so that untouched fields show.
SequenceTable patternedTable();
