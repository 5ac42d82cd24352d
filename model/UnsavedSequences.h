#pragma once

#include "Sequencetable.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// The sequences the editor keeps when unsaved work would be lost, one sequence file each
// ("unsaved-17.lsSeq") in a folder of their own, with an index beside them that holds, in the
// order they were written, each one's number, when it was written and the file name it went with
// (a sequence file has no room for that). Only the newest UNSAVED_KEPT stay; the order and the
// pruning follow the index, never a name or a time.

constexpr size_t UNSAVED_KEPT = 10;

struct UnsavedSequence {
    uint64_t number = 0;
    int64_t writtenAt = 0; // seconds since 1970 UTC, to show; nothing is ordered by it
    std::string fileName;  // the sequence's file name in the editor; empty for an untitled one
    std::filesystem::path path;
};

class UnsavedSequences {
public:
    explicit UnsavedSequences(std::filesystem::path folder) : folder(std::move(folder)) {}

    // The kept sequences, newest first.
    std::vector<UnsavedSequence> list() const;

    // Writes the sequence as the kept one `number`, or as a new one when `number` is 0 or no
    // longer kept, as a save writes (the whole file or none); it becomes the newest. A new one
    // equal to the newest kept (sequence and file name) is not written again. Returns the number
    // it is kept under, 0 when it could not be written.
    uint64_t keep(const SequenceTable& table, const std::string& fileName, uint64_t number = 0);

    // $XDG_STATE_HOME/lumastrand/unsaved, or %LOCALAPPDATA%\LumaStrand\unsaved on Windows.
    static std::filesystem::path defaultFolder();

private:
    std::vector<UnsavedSequence> readIndex() const; // oldest first
    bool writeIndex(const std::vector<UnsavedSequence>& entries) const;
    std::filesystem::path pathOf(uint64_t number) const;

    std::filesystem::path folder;
};
