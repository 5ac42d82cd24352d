/*
 * Maps a generator's slot numbers and LED positions onto a window of the table. Writes that fall
 * outside the window are dropped, and levels and times are cut to their low four bits.
 */
#include "Canvas.h"

namespace generate {

Canvas::Canvas(SequenceTable& table, unsigned first, unsigned count, uint8_t leds)
    : table(table), first(first),
      count(first < SLOT_COUNT ? std::min(count, SLOT_COUNT - first) : 0) {
    // Each set bit becomes the next position; for example leds 0b00010100 gives position 0 on LED
    // 2 and position 1 on LED 4.
    for (unsigned led = 0; led < CELL_COUNT; ++led)
        if (leds & (1u << led))
            ledOf[positions++] = led;
}

void Canvas::paint(unsigned slot, unsigned position, const Levels& colour) {
    if (slot < count && position < positions)
        table.setColor(first + slot, ledOf[position], colour[0] & 0x0F, colour[1] & 0x0F,
                       colour[2] & 0x0F);
}

void Canvas::paintAll(unsigned slot, const Levels& colour) {
    for (unsigned position = 0; position < positions; ++position)
        paint(slot, position, colour);
}

void Canvas::times(unsigned slot, TimeCode hold, TimeCode fade) {
    if (slot < count) {
        table.setHold(first + slot, hold & 0x0F);
        table.setFade(first + slot, fade & 0x0F);
    }
}

} // namespace generate
