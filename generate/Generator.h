#pragma once

#include "Canvas.h"
#include "Parameters.h"

#include <span>
#include <string_view>
#include <vector>

namespace generate {

// The values a generator runs with: where it writes, its colours and one number for each of its
// parameters (a time code, a number or a choice's index; 0 in the colours' place), in the order
// it declares them.
struct Settings {
    Range range;
    std::vector<Levels> colours;
    std::vector<int> values;
};

struct GeneratorDeclaration {
    std::string_view name;
    std::string_view help;
    // After rangeParameters(): colours, hold and fade, the generator's own, seed last for those
    // that take one.
    std::span<const ParameterDeclaration> parameters;
    // How many slots it makes when the range is not given: one round of its pattern.
    unsigned (*length)(const Settings& settings);
    void (*paint)(const Settings& settings, Canvas& canvas);
};

std::span<const GeneratorDeclaration> generatorTable();
const GeneratorDeclaration* findGenerator(std::string_view name);

// Where `name` stands among the generator's parameters; -1 when it has none of that name.
int parameterIndex(const GeneratorDeclaration& generator, std::string_view name);

// Every own value at its default, the colours the editor's brushes, all 8 LEDs from slot 0 for
// the generator's own length.
Settings defaultSettings(const GeneratorDeclaration& generator, Levels left = WHITE,
                         Levels right = BLACK);

// The range's count set to one round of the pattern as the other settings make it, as far as the
// table goes from the range's first slot.
void fitLength(const GeneratorDeclaration& generator, Settings& settings);

// The generator's value of `name`; its default when the settings lack it.
int value(const GeneratorDeclaration& generator, const Settings& settings, std::string_view name);
// Colour i of the settings; past their end, the brushes' defaults (white, then black).
Levels colour(const Settings& settings, size_t i);

} // namespace generate
