#pragma once

#include "Sequencetable.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

// The editor's undo history. A step keeps only the slots it changed, packed as the light stores
// them (13 bytes a slot), with the active count and the file name of the side of the step that is
// not in the table now: undoing swaps them with the table's, so that the same bytes redo it. The
// selection is never part of a step.
class SequenceHistory {
public:
    static constexpr size_t DEFAULT_LIMIT = 10000;

    explicit SequenceHistory(size_t limit = DEFAULT_LIMIT) : limit(limit) {}

    // Records the change from `before` (with `fileNameBefore`) to the sequence now in `after`, made
    // while `slot` was the current slot. Drops the steps that could have been redone and, past the
    // limit, the oldest step. Records nothing, and gives false, when neither the sequence nor the
    // file name changed (`fileName` is the name after the change).
    bool record(std::string name, const SequenceTable& before, const SequenceTable& after,
                std::string fileNameBefore, const std::string& fileName, int slot);
    // Makes the newest step the change from `before` to `after`: a stroke that goes on.
    void replaceNewest(const SequenceTable& before, const SequenceTable& after);

    bool canUndo() const { return done > 0; }
    bool canRedo() const { return done < steps.size(); }
    // The names of the steps that Undo and Redo would take; empty when there is none.
    std::string undoName() const;
    std::string redoName() const;

    // Takes back the newest step, or does again the step last undone: the table and `fileName`
    // become what they were on the other side of it. Returns the current slot at which the step
    // was made, or -1 when there was nothing to undo or redo.
    int undo(SequenceTable& table, std::string& fileName);
    int redo(SequenceTable& table, std::string& fileName);

    size_t size() const { return steps.size(); }

private:
    struct Step {
        std::string name;
        std::string fileName;       // the other side's
        std::vector<uint8_t> slots; // per changed slot its index, then its 13 packed bytes
        int32_t activeSlots = 0;    // the other side's
        int slot = 0;               // current slot when the step was made
    };

    static std::vector<uint8_t> changedSlots(const SequenceTable& before,
                                             const SequenceTable& after);
    static void swapWithTable(Step& step, SequenceTable& table, std::string& fileName);

    size_t limit;
    std::deque<Step> steps;
    size_t done = 0; // steps[0, done) are in the table; the rest can be redone
};
