#pragma once

#include "Sequencetable.h"

#include <iosfwd>
#include <string>

// The text of a sequence file, apart from any file: saveSequence writes what formatSequence
// gives and loadSequence reads through readSequence.

// The whole file: header, "Active Slots: N", 76 slot lines and an empty line, all ended by CR LF.
std::string formatSequence(const SequenceTable& table);

// One slot's line as the file has it, without its line end: "slot 05 2 4 - F00...".
std::string formatSlotLine(const SequenceTable& table, unsigned slot);

enum class LoadResult { ok, openFailed, badActiveSlots };

// Reads a sequence from `in` into `table`. The table is changed only when the result is `ok`;
// a read error from the stream gives `openFailed`.
LoadResult readSequence(std::istream& in, SequenceTable& table);
