// The player and the animation on a 76-slot show with 1-second fades and holds: the lamps at
// one instant should take under 2 µs, the GIF at scale 1 under 500 ms and 2 MB.

#include "GifAnimation.h"
#include "Show.h"

#include <benchmark/benchmark.h>

namespace {

playback::Show fullShow() {
    std::array<SlotData, SLOT_RECORDS> memory{};
    for (unsigned slot = 0; slot < SLOT_RECORDS; ++slot) {
        for (unsigned i = 0; i < 24; ++i)
            memory[slot][i] = uint8_t((slot * 5 + i * 3) % 16);
        memory[slot][HOLD_INDEX] = 4;
        memory[slot][FADE_INDEX] = 4;
    }
    return playback::showOf(memory, SLOT_RECORDS);
}

void FrameAtOneInstant(benchmark::State& state) {
    const playback::Show show = fullShow();
    int64_t t = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(playback::steadyFrameAt(show, playback::Milliseconds(t)));
        t = (t + 7919) % show.round.count(); // instants all over the round
    }
}
BENCHMARK(FrameAtOneInstant)->Unit(benchmark::kNanosecond);

void GifAtScaleOne(benchmark::State& state) {
    const playback::Show show = fullShow();
    size_t bytes = 0;
    for (auto _ : state) {
        bytes = render::gifAnimation(show, {1, 1}).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(GifAtScaleOne)->Unit(benchmark::kMillisecond)->Iterations(5);

// The encoder streaming its bytes as render writes them to a file, without the file: the time
// grows with the scale's pixels while only one frame is held at a time.
void GifStreamed(benchmark::State& state) {
    const playback::Show show = fullShow();
    const int scale = int(state.range(0));
    uint64_t bytes = 0;
    for (auto _ : state) {
        bytes = render::encodeGifAnimation(show, {scale, 1}, [](std::string_view) {
                    return std::error_code();
                }).bytes;
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(GifStreamed)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
