// Patterns of the whole light turning over in time: breathe, blink, alternate.

#include "Patterns.h"

namespace generate {

namespace {

enum { BREATHE_COLOURS, BREATHE_HOLD, BREATHE_FADE };
constexpr ParameterDeclaration BREATHE[] = {
    coloursParameter(1, 2, "the bright colour, then the dim one"),
    holdParameter(0),
    fadeParameter(5),
};

enum { BLINK_COLOURS, BLINK_HOLD, BLINK_FADE, BLINK_COUNT, BLINK_PAUSE };
constexpr ParameterDeclaration BLINK[] = {
    coloursParameter(1, 2, "the blink, then the dark between"),
    holdParameter(2),
    fadeParameter(0),
    {"count", ParameterKind::number, 1, 9, 3, {}, "blinks before each pause"},
    {"pause", ParameterKind::timeCode, 0, 15, 5, {}, "hold code of the pause after the blinks"},
};

enum { ALTERNATE_COLOURS, ALTERNATE_HOLD, ALTERNATE_FADE, ALTERNATE_GROUP };
constexpr ParameterDeclaration ALTERNATE[] = {
    coloursParameter(2, 2, "the two colours that swap"),
    holdParameter(3),
    fadeParameter(1),
    {"group", ParameterKind::number, 1, 4, 1, {}, "neighbouring LEDs in each group"},
};

} // namespace

// Two slots, alternating the first and second colour; the slow rise and fall comes from the fade
// code, not from extra slots.
GeneratorDeclaration breatheGenerator() {
    // The light's own fades do the breathing: two slots, however slow.
    return {"breathe", "slowly up and down between two colours", BREATHE,
            [](const Settings&) { return 2u; },
            [](const Settings& settings, Canvas& canvas) {
                // Hold and fade are given once for the whole canvas, whereas blink sets them slot
                // by slot.
                allTimes(canvas, settings.values[BREATHE_HOLD], settings.values[BREATHE_FADE]);
                // slot % 2 picks colour 0 for even slots and colour 1 for odd ones, so the colours
                // keep alternating however many slots the canvas has.
                for (unsigned slot = 0; slot < canvas.slotCount(); ++slot)
                    canvas.paintAll(slot, colour(settings, slot % 2));
            }};
}

GeneratorDeclaration blinkGenerator() {
    // Each blink is an on slot plus a dark slot, so a count of 3 asks for 6 slots.
    return {"blink", "a few blinks, then a pause: an alert", BLINK,
            [](const Settings& settings) { return 2 * unsigned(settings.values[BLINK_COUNT]); },
            [](const Settings& settings, Canvas& canvas) {
                // Recomputed here so that each round ends on the pause wherever it repeats across
                // the canvas.
                const unsigned round = 2 * unsigned(settings.values[BLINK_COUNT]);
                for (unsigned slot = 0; slot < canvas.slotCount(); ++slot) {
                    // With count 3 the round is 6, so slots 5, 11, ... are last. round - 1 is odd,
                    // so the pause always falls on a dark slot.
                    const bool last = slot % round == round - 1;
                    canvas.times(slot,
                                 last ? settings.values[BLINK_PAUSE] : settings.values[BLINK_HOLD],
                                 settings.values[BLINK_FADE]);
                    canvas.paintAll(slot, colour(settings, slot % 2));
                }
            }};
}

GeneratorDeclaration alternateGenerator() {
    return {"alternate", "two groups of LEDs swapping their colours", ALTERNATE,
            [](const Settings&) { return 2u; },
            [](const Settings& settings, Canvas& canvas) {
                allTimes(canvas, settings.values[ALTERNATE_HOLD], settings.values[ALTERNATE_FADE]);
                // led / group numbers the groups: with group 2, LEDs 0-1 are group 0 and LEDs 2-3
                // are group 1. Adding the slot flips the parity, so every LED swaps colour from
                // one slot to the next.
                const unsigned group = unsigned(settings.values[ALTERNATE_GROUP]);
                for (unsigned slot = 0; slot < canvas.slotCount(); ++slot)
                    for (unsigned led = 0; led < canvas.ledCount(); ++led)
                        canvas.paint(slot, led, colour(settings, (led / group + slot) % 2));
            }};
}

} // namespace generate
