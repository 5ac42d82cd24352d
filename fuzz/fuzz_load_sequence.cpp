#include "SequenceText.h"
#include "TableDifference.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

void expectSame(const SequenceTable& actual, const SequenceTable& expected, const char* what) {
    const std::string difference = firstDifference(actual, expected);
    if (difference.empty())
        return;
    std::fprintf(stderr, "%s: %s\n", what, difference.c_str());
    std::abort();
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
        expectSame(table, before, "a failed read changed the table");
        return 0;
    }
    if (table.getActiveSlots() < 1 || table.getActiveSlots() > int32_t(SLOT_COUNT))
        std::abort();

    std::istringstream written(formatSequence(table));
    SequenceTable reread = table;
    if (readSequence(written, reread) != LoadResult::ok)
        std::abort();
    expectSame(reread, table, "the table read back differs from the one written");
    return 0;
}
