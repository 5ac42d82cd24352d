// Patterns drawn from a seed: twinkle and fire. The same seed gives the same pattern anywhere.

#include "ColourMath.h"
#include "Patterns.h"
#include "Random.h"

namespace generate {

namespace {

// Indices into settings.values, in TWINKLE's order.
enum { TWINKLE_COLOURS, TWINKLE_HOLD, TWINKLE_FADE, TWINKLE_DENSITY, TWINKLE_SEED };
constexpr ParameterDeclaration TWINKLE[] = {
    coloursParameter(1, 2, "the twinkles, then the background"),
    holdParameter(1),
    fadeParameter(2),
    {"density", ParameterKind::number, 1, 100, 30, {}, "percent of the LEDs lighting in each slot"},
    seedParameter(),
};

// Fire declares no colours, so its indices start at hold; its colours come from heatColour
// instead.
enum { FIRE_HOLD, FIRE_FADE, FIRE_FLICKER, FIRE_SEED };
constexpr ParameterDeclaration FIRE[] = {
    holdParameter(1),
    fadeParameter(1),
    {"flicker", ParameterKind::number, 0, 100, 50, {}, "how wildly the flames change"},
    seedParameter(),
};

} // namespace

GeneratorDeclaration twinkleGenerator() {
    return {"twinkle", "LEDs lighting at random and fading again", TWINKLE,
            [](const Settings&) { return 24u; },
            [](const Settings& settings, Canvas& canvas) {
                allTimes(canvas, settings.values[TWINKLE_HOLD], settings.values[TWINKLE_FADE]);
                // Seeded once and drawn slot by slot, LED by LED, so the same settings give the
                // same pattern; changing the order of draws changes every pattern.
                Random random(uint64_t(settings.values[TWINKLE_SEED]));
                const unsigned density = unsigned(settings.values[TWINKLE_DENSITY]);
                // Whether each LED lit in the previous slot; all start unlit.
                bool lit[CELL_COUNT] = {};
                for (unsigned slot = 0; slot < canvas.slotCount(); ++slot)
                    for (unsigned led = 0; led < canvas.ledCount(); ++led) {
                        // A twinkle fades out in the slot after it lit.
                        const bool lights = !lit[led] && random.chance(density);
                        const unsigned dimmer = random.below(3); // full, 3/4 or half as bright
                        // An LED lit now is kept dark in the next slot, because the test above
                        // then skips the chance draw.
                        lit[led] = lights;
                        canvas.paint(slot, led,
                                     lights
                                         ? mix(colour(settings, 0), colour(settings, 1), dimmer, 4)
                                         : colour(settings, 1));
                    }
            }};
}

GeneratorDeclaration fireGenerator() {
    return {"fire", "a warm flicker of flames", FIRE, [](const Settings&) { return 24u; },
            [](const Settings& settings, Canvas& canvas) {
                allTimes(canvas, settings.values[FIRE_HOLD], settings.values[FIRE_FADE]);
                Random random(uint64_t(settings.values[FIRE_SEED]));
                const unsigned flicker = unsigned(settings.values[FIRE_FLICKER]);
                // Each LED's heat carries over from slot to slot; all start at 200, the steady
                // glow that the drift pulls towards.
                unsigned heat[CELL_COUNT];
                for (unsigned& h : heat)
                    h = 200;
                for (unsigned slot = 0; slot < canvas.slotCount(); ++slot)
                    for (unsigned led = 0; led < canvas.ledCount(); ++led) {
                        // Each flame drifts from its last heat back towards a steady glow, now
                        // and then dropping to embers.
                        const int step = int(random.below(2 * flicker + 1)) - int(flicker);
                        // Moves a third of the way back to 200, plus the step; from 140 with step
                        // 0 the next heat is 160.
                        int next = int(heat[led]) + (200 - int(heat[led])) / 3 + step;
                        // The drop comes in flicker/5 percent of draws, e.g. 10 percent at flicker
                        // 50, and never when flicker is below 5.
                        if (random.below(100) < flicker / 5)
                            next -= 60;
                        // Held within 90..250, so heatColour only ever sees that span.
                        heat[led] = unsigned(std::clamp(next, 90, 250));
                        canvas.paint(slot, led, heatColour(heat[led]));
                    }
            }};
}

} // namespace generate
