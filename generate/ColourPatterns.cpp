// Patterns of colour that stand or flow: solid, gradient, rainbow, cycle.

#include "ColourMath.h"
#include "Patterns.h"

namespace generate {

namespace {

// Colour `i` of `total` steps spread evenly along the colours, first to last.
Levels along(const Settings& settings, unsigned i, unsigned total) {
    const size_t n = settings.colours.size();
    // With a single step or a single colour, every step gets the first colour.
    if (total <= 1 || n <= 1)
        return colour(settings, 0);
    // The step is scaled by the number of gaps between colours. For example 3 colours over 5 steps
    // at i = 3 give units 6, segment 1 and remainder 2 of 4, so the result is halfway from colour
    // 1 to colour 2.
    const unsigned units = unsigned(n - 1) * i;
    const unsigned segment = units / (total - 1);
    // Only the last step, i = total - 1, reaches this branch. It takes the last colour exactly
    // instead of mixing past it.
    if (segment >= n - 1)
        return colour(settings, n - 1);
    return mix(colour(settings, segment), colour(settings, segment + 1), units % (total - 1),
               total - 1);
}

// Each enum indexes settings.values in the order of its declaration array's entries, so the two
// must be reordered together.
enum { SOLID_COLOURS, SOLID_HOLD, SOLID_FADE };
constexpr ParameterDeclaration SOLID[] = {
    coloursParameter(1, 1, "the colour"),
    holdParameter(0),
    fadeParameter(4),
};

// A choice is stored as its index here: 0 for slots, 1 for leds.
constexpr std::string_view ACROSS[] = {"slots", "leds"};
enum { GRADIENT_COLOURS, GRADIENT_HOLD, GRADIENT_FADE, GRADIENT_ACROSS };
constexpr ParameterDeclaration GRADIENT[] = {
    coloursParameter(2, 8, "the colours, first to last"),
    holdParameter(0),
    fadeParameter(3),
    {"across", ParameterKind::choice, 0, 1, 0, ACROSS,
     "from slot to slot, or from LED to LED in every slot"},
};

enum { RAINBOW_HOLD, RAINBOW_FADE, RAINBOW_TURNS, RAINBOW_SPREAD, RAINBOW_BRIGHTNESS };
constexpr ParameterDeclaration RAINBOW[] = {
    holdParameter(0),
    fadeParameter(2),
    {"turns", ParameterKind::number, 1, 8, 1, {}, "times the colours go round over the slots"},
    {"spread",
     ParameterKind::number,
     0,
     100,
     100,
     {},
     "percent of the colour wheel across the LEDs"},
    {"brightness", ParameterKind::number, 1, 15, 15, {}, "the brightest level of a channel"},
};

enum { CYCLE_COLOURS, CYCLE_HOLD, CYCLE_FADE };
constexpr ParameterDeclaration CYCLE[] = {
    coloursParameter(1, 16, "the colours in turn"),
    holdParameter(3),
    fadeParameter(4),
};

} // namespace

GeneratorDeclaration solidGenerator() {
    return {"solid", "one colour on every LED", SOLID, [](const Settings&) { return 1u; },
            [](const Settings& settings, Canvas& canvas) {
                allTimes(canvas, settings.values[SOLID_HOLD], settings.values[SOLID_FADE]);
                for (unsigned slot = 0; slot < canvas.slotCount(); ++slot)
                    canvas.paintAll(slot, colour(settings, 0));
            }};
}

GeneratorDeclaration gradientGenerator() {
    return {
        "gradient", "the colours blending into each other across the slots or the LEDs", GRADIENT,
        [](const Settings& settings) { return settings.values[GRADIENT_ACROSS] == 0 ? 16u : 1u; },
        [](const Settings& settings, Canvas& canvas) {
            allTimes(canvas, settings.values[GRADIENT_HOLD], settings.values[GRADIENT_FADE]);
            const bool acrossSlots = settings.values[GRADIENT_ACROSS] == 0;
            // Across slots, every LED in a slot gets the same colour and the colour steps from
            // slot to slot. Across LEDs, every slot is the same and the colour steps from position
            // to position.
            for (unsigned slot = 0; slot < canvas.slotCount(); ++slot)
                for (unsigned led = 0; led < canvas.ledCount(); ++led)
                    canvas.paint(slot, led,
                                 acrossSlots ? along(settings, slot, canvas.slotCount())
                                             : along(settings, led, canvas.ledCount()));
        }};
}

GeneratorDeclaration rainbowGenerator() {
    return {"rainbow", "the colour wheel across the LEDs, turning over the slots", RAINBOW,
            [](const Settings&) { return 24u; },
            [](const Settings& settings, Canvas& canvas) {
                allTimes(canvas, settings.values[RAINBOW_HOLD], settings.values[RAINBOW_FADE]);
                // The divisions below use slots and leds, but the loops run only when both are
                // nonzero, so neither is ever divided by zero.
                const unsigned slots = canvas.slotCount(), leds = canvas.ledCount();
                const unsigned turns = unsigned(settings.values[RAINBOW_TURNS]);
                const unsigned spread = unsigned(settings.values[RAINBOW_SPREAD]);
                const unsigned brightness = unsigned(settings.values[RAINBOW_BRIGHTNESS]);
                // The hue adds the LED's share of spread percent of a turn to the slot's share of
                // `turns` whole turns. For example with 8 LEDs, spread 100, 16 slots and 1 turn,
                // LED 1 is at 192 and slot 1 adds 96. hueColour wraps any sum that goes past a
                // turn.
                for (unsigned slot = 0; slot < slots; ++slot)
                    for (unsigned led = 0; led < leds; ++led)
                        canvas.paint(slot, led,
                                     hueColour(led * HUE_TURN * spread / (100 * leds) +
                                                   slot * HUE_TURN * turns / slots,
                                               brightness));
            }};
}

GeneratorDeclaration cycleGenerator() {
    return {"cycle", "every LED through the colours in turn, fading", CYCLE,
            [](const Settings& settings) {
                // The count is at least 1, even when no colours are set.
                return unsigned(std::max<size_t>(1, settings.colours.size()));
            },
            [](const Settings& settings, Canvas& canvas) {
                allTimes(canvas, settings.values[CYCLE_HOLD], settings.values[CYCLE_FADE]);
                // With no colours n stays 1, so slot % n never divides by zero. Slots take the
                // colours in turn; for example 3 colours over 7 slots go 0, 1, 2, 0, 1, 2, 0.
                const size_t n = std::max<size_t>(1, settings.colours.size());
                for (unsigned slot = 0; slot < canvas.slotCount(); ++slot)
                    canvas.paintAll(slot, colour(settings, slot % n));
            }};
}

} // namespace generate
