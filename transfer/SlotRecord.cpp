#include "SlotRecord.h"

// getColor leaves the channels alone for a slot outside the table, and getHold and getFade give
// 0 there: such a slot's record is all zeros.
SlotData slotRecordOf(const SequenceTable& table, unsigned slot) {
    SlotData record{};
    for (unsigned led = 0; led < CELL_COUNT; ++led)
        table.getColor(slot, led, record[redIndex(led)], record[greenIndex(led)],
                       record[blueIndex(led)]);
    record[HOLD_INDEX] = table.getHold(slot);
    record[FADE_INDEX] = table.getFade(slot);
    return record;
}

void storeSlotRecord(SequenceTable& table, unsigned slot, const SlotData& record) {
    for (unsigned led = 0; led < CELL_COUNT; ++led)
        table.setColor(slot, led, record[redIndex(led)], record[greenIndex(led)],
                       record[blueIndex(led)]);
    table.setHold(slot, record[HOLD_INDEX]);
    table.setFade(slot, record[FADE_INDEX]);
}

LedColors previewColorsOf(const SequenceTable& table, int slot) {
    // A slot outside the table reads as a record of zeros: black.
    const SlotData record = slotRecordOf(table, unsigned(slot));
    LedColors colors{};
    for (unsigned i = 0; i < colors.size(); ++i)
        colors[i] = uint8_t(record[i] * 16);
    return colors;
}
