#include "SlotRecord.h"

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
    LedColors colors{};
    for (unsigned led = 0; led < CELL_COUNT; ++led) {
        // getColor leaves the channels alone for a slot outside the table: they stay 0.
        uint8_t red = 0, green = 0, blue = 0;
        table.getColor(unsigned(slot), led, red, green, blue);
        colors[redIndex(led)] = uint8_t(red * 16);
        colors[greenIndex(led)] = uint8_t(green * 16);
        colors[blueIndex(led)] = uint8_t(blue * 16);
    }
    return colors;
}
