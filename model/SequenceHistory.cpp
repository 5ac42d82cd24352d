/*
 * Undo store for the sequence table. record compares the two tables slot by slot in packed 13-byte
 * form and keeps only the changed slots, with their old bytes. undo and redo both go through
 * swapWithTable, which exchanges a step's bytes, active count and file name with the table's, so
 * one step serves both directions. done splits steps into applied and redoable.
 */
#include "SequenceHistory.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

// 24 channels at two per byte fill 12 bytes; the 13th holds hold and fade.
constexpr size_t PACKED_SLOT_SIZE = 13;
using PackedSlot = std::array<uint8_t, PACKED_SLOT_SIZE>;

// As the light stores a slot: the 24 channels LED by LED (red, green, blue), two to a byte with the
// first in the high nibble, then hold (high) and fade (low).
PackedSlot packSlot(const SequenceTable& table, unsigned slot) {
    uint8_t channels[CELL_COUNT * 3] = {};
    for (unsigned cell = 0; cell < CELL_COUNT; ++cell)
        table.getColor(slot, cell, channels[cell * 3], channels[cell * 3 + 1],
                       channels[cell * 3 + 2]);
    PackedSlot packed{};
    for (size_t i = 0; i < CELL_COUNT * 3; i += 2)
        packed[i / 2] = uint8_t((channels[i] & 0xF) << 4 | (channels[i + 1] & 0xF));
    packed[12] = uint8_t((table.getHold(slot) & 0xF) << 4 | (table.getFade(slot) & 0xF));
    return packed;
}

// Writes colours and codes only: the cells keep their selection.
void unpackSlot(const uint8_t* packed, SequenceTable& table, unsigned slot) {
    uint8_t channels[CELL_COUNT * 3];
    for (size_t i = 0; i < CELL_COUNT * 3; i += 2) {
        channels[i] = packed[i / 2] >> 4;
        channels[i + 1] = packed[i / 2] & 0xF;
    }
    for (unsigned cell = 0; cell < CELL_COUNT; ++cell)
        table.setColor(slot, cell, channels[cell * 3], channels[cell * 3 + 1],
                       channels[cell * 3 + 2]);
    table.setHold(slot, packed[12] >> 4);
    table.setFade(slot, packed[12] & 0xF);
}

} // namespace

// Layout per differing slot: its index byte, then the 13 bytes it had in `before`, so 14 bytes a
// slot. Values are compared packed, so bits above the low nibble and the selection never count as
// changes.
std::vector<uint8_t> SequenceHistory::changedSlots(const SequenceTable& before,
                                                   const SequenceTable& after) {
    std::vector<uint8_t> changed;
    for (unsigned slot = 0; slot < SLOT_COUNT; ++slot) {
        const PackedSlot old = packSlot(before, slot);
        if (old == packSlot(after, slot))
            continue;
        changed.push_back(uint8_t(slot));
        changed.insert(changed.end(), old.begin(), old.end());
    }
    // Up to the limit of steps may be kept, so spare capacity is given back.
    changed.shrink_to_fit();
    return changed;
}

bool SequenceHistory::record(std::string name, const SequenceTable& before,
                             const SequenceTable& after, std::string fileNameBefore,
                             const std::string& fileName, int slot) {
    std::vector<uint8_t> changed = changedSlots(before, after);
    // A changed active count or file name alone still records a step, even with no slot bytes.
    if (changed.empty() && before.getActiveSlots() == after.getActiveSlots() &&
        fileNameBefore == fileName)
        return false;
    // A new step makes the undone steps unreachable, so they go first.
    steps.erase(steps.begin() + std::ptrdiff_t(done), steps.end());
    steps.push_back(Step{std::move(name), std::move(fileNameBefore), std::move(changed),
                         before.getActiveSlots(), slot});
    while (steps.size() > limit)
        steps.pop_front();
    // Every remaining step is now applied; after trimming this is at most the limit.
    done = steps.size();
    return true;
}

void SequenceHistory::replaceNewest(const SequenceTable& before, const SequenceTable& after) {
    // Only a newest step that is currently applied may be rewritten; after an undo this does
    // nothing.
    if (done == 0 || done != steps.size())
        return;
    Step& newest = steps.back();
    // Recomputed wholesale from `before`, so passing the table as it was when the step was
    // recorded lets one step cover the whole stroke. The step's file name is left as recorded.
    newest.slots = changedSlots(before, after);
    newest.activeSlots = before.getActiveSlots();
}

std::string SequenceHistory::undoName() const {
    return canUndo() ? steps[done - 1].name : std::string();
}

std::string SequenceHistory::redoName() const {
    return canRedo() ? steps[done].name : std::string();
}

void SequenceHistory::swapWithTable(Step& step, SequenceTable& table, std::string& fileName) {
    // Steps through the records 14 bytes at a time: index, then packed slot.
    for (size_t i = 0; i < step.slots.size(); i += PACKED_SLOT_SIZE + 1) {
        const unsigned slot = step.slots[i];
        uint8_t* stored = step.slots.data() + i + 1;
        // Taken before the overwrite so that the stored bytes become the table's present side,
        // ready for the opposite direction.
        const PackedSlot current = packSlot(table, slot);
        unpackSlot(stored, table, slot);
        std::copy(current.begin(), current.end(), stored);
    }
    const int32_t activeSlots = table.getActiveSlots();
    table.setActiveSlots(step.activeSlots);
    step.activeSlots = activeSlots;
    std::swap(step.fileName, fileName);
}

int SequenceHistory::undo(SequenceTable& table, std::string& fileName) {
    if (!canUndo())
        return -1;
    // Undo takes step done-1 and lowers done first; redo below takes step done and raises it
    // afterwards.
    Step& step = steps[--done];
    swapWithTable(step, table, fileName);
    return step.slot;
}

int SequenceHistory::redo(SequenceTable& table, std::string& fileName) {
    if (!canRedo())
        return -1;
    Step& step = steps[done++];
    swapWithTable(step, table, fileName);
    return step.slot;
}
