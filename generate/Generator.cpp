/*
 * Holds the fixed list of generators and the helpers they share for reading settings.
 * generatorTable builds the declarations once, and findGenerator and parameterIndex search it by
 * name, giving nullptr or -1 when nothing matches. defaultSettings fills one value per parameter,
 * then sizes the range with fitLength, which asks the generator's length function. value and
 * colour fall back to declared defaults when the settings are short.
 */
#include "Generator.h"

#include "Patterns.h"

#include <algorithm>
#include <bit>

namespace generate {

std::span<const GeneratorDeclaration> generatorTable() {
    // A function-local static is built on first call and lives for the whole program, so pointers
    // from findGenerator stay valid; callers see generators in this order.
    static const GeneratorDeclaration TABLE[] = {
        solidGenerator(), gradientGenerator(),  rainbowGenerator(), chaseGenerator(),
        cometGenerator(), scannerGenerator(),   breatheGenerator(), twinkleGenerator(),
        fireGenerator(),  alternateGenerator(), blinkGenerator(),   cycleGenerator(),
    };
    return TABLE;
}

const GeneratorDeclaration* findGenerator(std::string_view name) {
    for (const GeneratorDeclaration& generator : generatorTable())
        if (generator.name == name)
            return &generator;
    return nullptr;
}

int parameterIndex(const GeneratorDeclaration& generator, std::string_view name) {
    for (size_t i = 0; i < generator.parameters.size(); ++i)
        if (generator.parameters[i].name == name)
            return int(i);
    return -1;
}

Settings defaultSettings(const GeneratorDeclaration& generator, Levels left, Levels right) {
    Settings settings;
    for (const ParameterDeclaration& parameter : generator.parameters) {
        // Every parameter gets an entry, colours included, so values stays index-aligned with
        // parameters.
        settings.values.push_back(parameter.fallback);
        if (parameter.kind == ParameterKind::colours) {
            settings.colours = {left, right};
            // A generator whose colours parameter has highest 1 keeps only the left brush; highest
            // 2 or more keeps both.
            settings.colours.resize(std::min<size_t>(2, size_t(parameter.highest)));
        }
    }
    // range is still default-constructed here (first 0, all LEDs), so the length is measured over
    // the full mask.
    fitLength(generator, settings);
    return settings;
}

void fitLength(const GeneratorDeclaration& generator, Settings& settings) {
    // room is 0 when first lies past the table, so count then becomes 0 even after the max with 1.
    const unsigned room = settings.range.first < SLOT_COUNT ? SLOT_COUNT - settings.range.first : 0;
    // A length of 0 is raised to 1, and the result is cut to the slots left after first.
    settings.range.count = std::min(std::max(1u, generator.length(settings)), room);
}

int value(const GeneratorDeclaration& generator, const Settings& settings, std::string_view name) {
    const int index = parameterIndex(generator, name);
    if (index < 0)
        return 0;
    // A settings vector shorter than the declaration reads the declared default rather than past
    // its end.
    return size_t(index) < settings.values.size() ? settings.values[size_t(index)]
                                                  : generator.parameters[size_t(index)].fallback;
}

Levels colour(const Settings& settings, size_t i) {
    if (i < settings.colours.size())
        return settings.colours[i];
    return i == 0 ? WHITE : BLACK;
}

unsigned ledCount(const Settings& settings) {
    // Counts the set bits, so a mask of 0b10100001 gives 3, whatever the positions.
    return unsigned(std::popcount(settings.range.leds));
}

void allTimes(Canvas& canvas, int hold, int fade) {
    for (unsigned slot = 0; slot < canvas.slotCount(); ++slot)
        canvas.times(slot, TimeCode(hold), TimeCode(fade));
}

} // namespace generate
