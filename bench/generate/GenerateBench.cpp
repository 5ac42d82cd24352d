// Each generator over all 76 slots, which the editor's window redoes on every change of a
// parameter: the pattern alone (within 50 µs), and with the flash check of the whole show.

#include "Generate.h"

#include <benchmark/benchmark.h>

using namespace generate;

namespace {

Settings allSlots(const GeneratorDeclaration& generator) {
    Settings settings = defaultSettings(generator);
    settings.range = {0, SLOT_COUNT, 0xFF};
    return settings;
}

void patternOnly(benchmark::State& state, const GeneratorDeclaration* generator) {
    const Settings settings = allSlots(*generator);
    SequenceTable table;
    for (auto _ : state) {
        Canvas canvas(table, settings.range.first, settings.range.count, settings.range.leds);
        generator->paint(settings, canvas);
        benchmark::DoNotOptimize(table);
    }
}

void withFlashCheck(benchmark::State& state, const GeneratorDeclaration* generator) {
    const Settings settings = allSlots(*generator);
    SequenceTable table;
    for (auto _ : state)
        benchmark::DoNotOptimize(generateInto(table, *generator, settings, true));
}

const bool registered = [] {
    for (const GeneratorDeclaration& generator : generatorTable()) {
        benchmark::RegisterBenchmark(("Pattern76/" + std::string(generator.name)).c_str(),
                                     patternOnly, &generator)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(
            ("PatternAndFlashCheck76/" + std::string(generator.name)).c_str(), withFlashCheck,
            &generator)
            ->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

} // namespace

BENCHMARK_MAIN();
