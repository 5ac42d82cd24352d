#include <benchmark/benchmark.h>

#include "Lumastrand.h"
#include "VirtualDevice.h"

namespace {

constexpr int UPLOAD_COMMANDS = 79; // stop, 76 slot writes, the count, play
// A full-speed USB request/reply round trip; the software's own cost should stay within 1%.
constexpr double USB_ROUND_TRIP_S = 0.002;

// What the editor's upload sends, against the virtual device with no latency: the figure is the
// cost of the transport and command code (and the simulated hidapi beneath it) per command.
void BM_Upload(benchmark::State& state) {
    vdev::setDeviceCount(1);
    LumaStrand device;
    if (device.connect() != 1) {
        state.SkipWithError("no virtual device");
        return;
    }
    SlotData slot{};
    for (unsigned i = 0; i < slot.size(); ++i)
        slot[i] = uint8_t(i % 16);

    for (auto _ : state) {
        vdev::virtualDevice().clearReceived();
        benchmark::DoNotOptimize(device.stop());
        for (unsigned index = 0; index < 76; ++index)
            benchmark::DoNotOptimize(device.writeSlot(uint8_t(index), slot));
        benchmark::DoNotOptimize(device.writeSlotCount(76));
        benchmark::DoNotOptimize(device.play());
    }

    using benchmark::Counter;
    // Seconds per command, and that time as a share of a 2 ms round trip (goal: 0.01 or less).
    // Both print with SI prefixes: a ratio shown as 130u is 0.00013.
    state.counters["per_command"] =
        Counter(UPLOAD_COMMANDS, Counter::kIsIterationInvariantRate | Counter::kInvert);
    state.counters["ratio_vs_2ms"] = Counter(UPLOAD_COMMANDS * USB_ROUND_TRIP_S,
                                             Counter::kIsIterationInvariantRate | Counter::kInvert);
}
BENCHMARK(BM_Upload)->UseRealTime()->Unit(benchmark::kMicrosecond);

// What every command and transfer adds for sharing the light: taking its lock, dropping what
// is queued, letting go. Goals: 50 us with an empty queue, 500 us with a full one (64 reports).
void BM_HoldWithQueue(benchmark::State& state) {
    vdev::setDeviceCount(1);
    LumaStrand device;
    if (device.connect() != 1) {
        state.SkipWithError("no virtual device");
        return;
    }
    const auto queued = int(state.range(0));
    const std::vector<uint8_t> report(REPORT_SIZE, 0x55);
    for (auto _ : state) {
        if (queued > 0) {
            state.PauseTiming();
            for (int i = 0; i < queued; ++i)
                vdev::virtualDevice().queueInputReport(report);
            state.ResumeTiming();
        }
        const LightHold hold(device, std::chrono::milliseconds(0));
        benchmark::DoNotOptimize(hold.held());
    }
}
BENCHMARK(BM_HoldWithQueue)->Arg(0)->Arg(64)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
