#include "SequenceText.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

bool sameSequence(const SequenceTable& a, const SequenceTable& b) {
    if (a.getActiveSlots() != b.getActiveSlots())
        return false;
    for (unsigned slot = 0; slot < SLOT_COUNT; ++slot) {
        if (a.getHold(slot) != b.getHold(slot) || a.getFade(slot) != b.getFade(slot))
            return false;
        for (unsigned cell = 0; cell < CELL_COUNT; ++cell)
            if (a.displayColor(slot, cell) != b.displayColor(slot, cell) ||
                a.isSelected(slot, cell) != b.isSelected(slot, cell))
                return false;
    }
    return true;
}

} // namespace

// Any bytes may come in as a sequence file. Besides not crashing, a table that was read must
// survive being written and read again unchanged, and a failed read must leave it alone.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SequenceTable table;
    table.selectCell(3, 5);
    table.setColor(75, 7, 1, 2, 3);
    const SequenceTable before = table;

    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    const LoadResult result = readSequence(in, table);
    if (result != LoadResult::ok) {
        if (!sameSequence(table, before))
            std::abort();
        return 0;
    }
    if (table.getActiveSlots() < 1 || table.getActiveSlots() > int32_t(SLOT_COUNT))
        std::abort();

    std::istringstream written(formatSequence(table));
    SequenceTable reread = table;
    if (readSequence(written, reread) != LoadResult::ok || !sameSequence(reread, table))
        std::abort();
    return 0;
}
