#pragma once

#include "SequenceText.h"

#include <cstdint>
#include <string>
#include <system_error>

// Sequence files (".lsSeq"): a two-line header, "Active Slots: N", 76 slot lines, an empty line.
// File names are in the system's encoding on POSIX systems and in UTF-8 on Windows.

// Writes the table to `path` with its extension forced to ".lsSeq", keeping what the file is
// (see writeFileAtomically). The file is replaced in one step where a new file can keep its
// owner, mode and attributes; a failure (result false) then leaves an existing file exactly as
// it was. Otherwise (other hard links, another owner, a folder the user may not change) it is
// written in place, and a failure part-way can leave it half-written. On failure `why` (when
// given) gets the system's reason.
bool saveSequence(const std::string& path, const SequenceTable& table = sequenceTable,
                  std::error_code* why = nullptr);

// Reads the file named exactly `path`. On any failure the table is left untouched; with
// `openFailed`, `why` (when given) gets the system's reason.
LoadResult loadSequence(const std::string& path, SequenceTable& table = sequenceTable,
                        std::error_code* why = nullptr);

// `path` with the extension of its last component replaced by (or extended with) ".lsSeq".
std::string withSequenceExtension(const std::string& path);
