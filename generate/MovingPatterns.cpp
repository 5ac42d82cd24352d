// Patterns of light that moves along the LEDs: chase, comet, scanner.

#include "ColourMath.h"
#include "Patterns.h"

namespace generate {

namespace {

// Indexed by the Direction enum below, since a choice's value is its index; the order must stay
// forward, backward, bounce.
constexpr std::string_view CHASE_DIRECTIONS[] = {"forward", "backward", "bounce"};
constexpr std::string_view COMET_DIRECTIONS[] = {"forward", "backward"};
enum Direction { FORWARD, BACKWARD, BOUNCE };

// The LED at `position` counted from the end the light sets out from.
unsigned facing(unsigned position, unsigned leds, int direction) {
    // Only BACKWARD mirrors; with 8 LEDs it maps position 0 to LED 7, while FORWARD and BOUNCE
    // count from LED 0.
    return direction == BACKWARD ? leds - 1 - position : position;
}

// Indices into settings.values, in the order of CHASE below.
enum { CHASE_COLOURS, CHASE_HOLD, CHASE_FADE, CHASE_WIDTH, CHASE_DIRECTION };
constexpr ParameterDeclaration CHASE[] = {
    coloursParameter(1, 2, "the block, then the background"),
    holdParameter(0),
    fadeParameter(2),
    {"width", ParameterKind::number, 1, 8, 2, {}, "lit LEDs in the block"},
    {"direction", ParameterKind::choice, 0, 2, 0, CHASE_DIRECTIONS,
     "round and round either way, or back and forth"},
};

unsigned chaseWidth(const Settings& settings) {
    // The block is never wider than the range's LEDs, e.g. width 5 over 3 LEDs gives 3.
    return std::min(unsigned(settings.values[CHASE_WIDTH]), ledCount(settings));
}

unsigned chaseLength(const Settings& settings) {
    const unsigned leds = ledCount(settings);
    if (settings.values[CHASE_DIRECTION] != BOUNCE)
        return std::max(1u, leds);
    // A bounce moves leds - width steps out and as many back, e.g. 8 LEDs and width 2 give 12
    // slots; a block that fills every LED gives 0, raised to 1.
    return std::max(1u, 2 * (leds - chaseWidth(settings)));
}

enum { COMET_COLOURS, COMET_HOLD, COMET_FADE, COMET_TAIL, COMET_DIRECTION };
constexpr ParameterDeclaration COMET[] = {
    coloursParameter(1, 2, "the head, then the background"),
    holdParameter(1),
    fadeParameter(1),
    {"tail", ParameterKind::number, 1, 7, 3, {}, "LEDs of the fading tail"},
    {"direction", ParameterKind::choice, 0, 1, 0, COMET_DIRECTIONS, "the way it flies"},
};

enum { SCANNER_COLOURS, SCANNER_HOLD, SCANNER_FADE, SCANNER_GLOW };
constexpr ParameterDeclaration SCANNER[] = {
    coloursParameter(1, 2, "the light, then the background"),
    holdParameter(1),
    fadeParameter(1),
    {"glow", ParameterKind::number, 0, 6, 2, {}, "LEDs of glow left behind the light"},
};

unsigned scannerLength(const Settings& settings) {
    const unsigned leds = ledCount(settings);
    // One sweep out and back is leds - 1 moves each way, e.g. 8 LEDs give 14 slots; a single LED
    // gives 1.
    return leds > 1 ? 2 * (leds - 1) : 1;
}

// Where the scanner's light stands at `step` of its way there and back.
unsigned scannerPosition(int step, unsigned length) {
    // Negative steps wrap too, so the glow behind slot 0 comes from the end of the round, e.g.
    // length 14 and step -1 give phase 13.
    const unsigned phase = unsigned(((step % int(length)) + int(length)) % int(length));
    // Past the halfway point the position runs back, so phase 13 of 14 stands at LED 1.
    return phase <= length / 2 ? phase : length - phase;
}

} // namespace

GeneratorDeclaration chaseGenerator() {
    return {"chase", "a block of lit LEDs moving along", CHASE, chaseLength,
            [](const Settings& settings, Canvas& canvas) {
                allTimes(canvas, settings.values[CHASE_HOLD], settings.values[CHASE_FADE]);
                const unsigned leds = canvas.ledCount(), width = chaseWidth(settings);
                const int direction = settings.values[CHASE_DIRECTION];
                const unsigned length = chaseLength(settings);
                for (unsigned slot = 0; slot < canvas.slotCount(); ++slot) {
                    // Background first, then the block painted over it.
                    canvas.paintAll(slot, colour(settings, 1));
                    // Slots beyond one round repeat it from the start.
                    unsigned start = slot % length;
                    // In the second half of a bounce the start runs back, e.g. with length 12,
                    // slot 7 gives start 5.
                    if (direction == BOUNCE && start > length / 2)
                        start = length - start;
                    for (unsigned k = 0; k < width; ++k) {
                        // A bounce needs no wrap because start stays within 0..leds - width, so
                        // start + k ends at most at the last LED; the other directions wrap the
                        // block round the end.
                        const unsigned position =
                            direction == BOUNCE ? start + k : (start + k) % leds;
                        canvas.paint(slot, facing(position, leds, direction), colour(settings, 0));
                    }
                }
            }};
}

GeneratorDeclaration cometGenerator() {
    return {"comet", "a bright head with a fading tail, flying round", COMET,
            [](const Settings& settings) { return std::max(1u, ledCount(settings)); },
            [](const Settings& settings, Canvas& canvas) {
                allTimes(canvas, settings.values[COMET_HOLD], settings.values[COMET_FADE]);
                const unsigned leds = canvas.ledCount();
                const unsigned tail = unsigned(settings.values[COMET_TAIL]);
                for (unsigned slot = 0; slot < canvas.slotCount(); ++slot)
                    for (unsigned position = 0; position < leds; ++position) {
                        // How many steps ago the head passed this LED: 0 at the head, rising
                        // behind it round the ring; e.g. with 8 LEDs, slot 2 and position 0 give
                        // 2.
                        const unsigned behind = (slot + leds - position % leds) % leds;
                        // Shades within the tail are mixed by behind out of tail + 1, from the
                        // head colour towards the background; LEDs further back get the plain
                        // background.
                        const Levels shade =
                            behind <= tail
                                ? mix(colour(settings, 0), colour(settings, 1), behind, tail + 1)
                                : colour(settings, 1);
                        canvas.paint(slot, facing(position, leds, settings.values[COMET_DIRECTION]),
                                     shade);
                    }
            }};
}

GeneratorDeclaration scannerGenerator() {
    return {"scanner", "a light sweeping back and forth, trailing a glow", SCANNER, scannerLength,
            [](const Settings& settings, Canvas& canvas) {
                allTimes(canvas, settings.values[SCANNER_HOLD], settings.values[SCANNER_FADE]);
                const unsigned length = scannerLength(settings);
                const unsigned glow = unsigned(settings.values[SCANNER_GLOW]);
                for (unsigned slot = 0; slot < canvas.slotCount(); ++slot) {
                    canvas.paintAll(slot, colour(settings, 1));
                    // Oldest first, so that where the way turns the newer, brighter glow wins.
                    for (unsigned back = glow; back > 0; --back)
                        canvas.paint(slot, scannerPosition(int(slot) - int(back), length),
                                     mix(colour(settings, 0), colour(settings, 1), back, glow + 1));
                    // The light goes on last, so its own glow never covers it.
                    canvas.paint(slot, scannerPosition(int(slot), length), colour(settings, 0));
                }
            }};
}

} // namespace generate
