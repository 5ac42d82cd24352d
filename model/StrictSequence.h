#pragma once

#include "Sequencetable.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The sequence file exactly as the writer writes it, for readers that must not guess: the two
// header lines, "Active Slots: N" with N from 1 to 76, the 76 slot lines in order with upper-case
// digits, and the empty last line, which may be missing (the last slot line then ends the file,
// with or without its line break). Lines end with CR LF, or with LF alone as the editor accepts.

// What is wrong on one line: "line 13: lower-case digit 'a', which the editor reads as 0".
struct SequenceProblem {
    unsigned line = 0;
    std::string what;

    std::string text() const { return "line " + std::to_string(line) + ": " + what; }
};

// Reads `text` into `table` when it is exactly such a file; else the first problem, and the
// table is left alone.
std::optional<SequenceProblem> readSequenceStrictly(std::string_view text, SequenceTable& table);

// Every field of the slot lines that the editor's reader fills in or reads as 0, and what else
// differs from the exact form: for a file read as the editor reads it, to say what was guessed.
std::vector<SequenceProblem> lenientReadNotes(std::string_view text);

// One slot line in the exact form ("slot 05 2 4 - " and 24 upper-case digits) as slot `slot`;
// the problem's line is 0.
std::optional<SequenceProblem> readSlotLineStrictly(std::string_view line, unsigned slot,
                                                    SequenceTable& table);

// As readSlotLineStrictly, but the line may be the one of any slot 00..75: its values go into
// slot `slot`, so that a line printed for one slot copies it into another.
std::optional<SequenceProblem> readAnySlotLineStrictly(std::string_view line, unsigned slot,
                                                       SequenceTable& table);
