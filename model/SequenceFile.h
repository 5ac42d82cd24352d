#pragma once

#include "Sequencetable.h"

#include <cstdint>
#include <string>

// Sequence files (".lsSeq"): a two-line header, "Active Slots: N", 76 slot lines, an empty line.
// File names are in the system's encoding on POSIX systems and in UTF-8 on Windows.

enum class LoadResult { ok, openFailed, badActiveSlots };

// Writes the table to `path` with its extension forced to ".lsSeq". The write is atomic: on
// failure (result false) an existing file is left exactly as it was.
bool saveSequence(const std::string& path, const SequenceTable& table = sequenceTable);

// Reads the file named exactly `path`. On any failure the table is left untouched.
LoadResult loadSequence(const std::string& path, SequenceTable& table = sequenceTable);

// '0'..'9' and 'A'..'F'; every other character, lower-case letters included, gives 0.
uint8_t hexDigitValue(char c);

// `path` with the extension of its last component replaced by (or extended with) ".lsSeq".
std::string withSequenceExtension(const std::string& path);
