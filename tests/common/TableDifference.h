#pragma once

#include "Sequencetable.h"

#include <string>

// Compares every field of two tables, selection included. Returns the first difference in words
// ("slot 3 cell 5 red is 2, expected 7"), or an empty string when the tables agree. It needs no
// test framework, so that the fuzz target can use it too.
std::string firstDifference(const SequenceTable& actual, const SequenceTable& expected);
