#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "HidTransport.h"
#include "LightForwarding.h"
#include "LightServerThread.h"
#include "Lumastrand.h"
#include "PersistentMemory.h"
#include "RemoteLight.h"
#include "VirtualDevice.h"

namespace {

constexpr int UPLOAD_COMMANDS = 79; // stop, 76 slot writes, the count, play

void upload(benchmark::State& state) {
    LumaStrand device;
    if (device.connect() != 1) {
        state.SkipWithError("no device");
        return;
    }
    SlotData slot{};
    for (unsigned i = 0; i < slot.size(); ++i)
        slot[i] = uint8_t(i % 16);
    for (auto _ : state) {
        benchmark::DoNotOptimize(device.stop());
        for (unsigned index = 0; index < 76; ++index)
            benchmark::DoNotOptimize(device.writeSlot(uint8_t(index), slot));
        benchmark::DoNotOptimize(device.writeSlotCount(76));
        benchmark::DoNotOptimize(device.play());
        vdev::virtualDevice().clearReceived();
    }
    state.counters["per_command"] =
        benchmark::Counter(UPLOAD_COMMANDS, benchmark::Counter::kIsIterationInvariantRate |
                                                benchmark::Counter::kInvert);
}

// The editor's upload against the virtual device in this process: the baseline.
void BM_UploadInProcess(benchmark::State& state) {
    vdev::setRemoteLight({});
    vdev::setDeviceCount(1);
    upload(state);
}
BENCHMARK(BM_UploadInProcess)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The same upload through the socket to a light served from another thread, in folders of its
// own. With `keep`, the light keeps its memory in a file as the light program does.
void uploadThroughSocket(benchmark::State& state, bool keep) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "lumastrand-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    ::setenv("XDG_RUNTIME_DIR", pattern.c_str(), 1);
    ::setenv("XDG_STATE_HOME", pattern.c_str(), 1);

    {
        vdev::VirtualDevice lightDevice;
        if (keep)
            vdev::keepMemory(lightDevice, nullptr, vdev::keptMemoryPath());
        const LightServerThread light(lightDevice, pattern + "/lumastrand-light.sock");
        if (light.listening()) {
            vdev::forwardToLight();
            upload(state);
            vdev::setRemoteLight({});
        } else {
            state.SkipWithError("the light does not listen");
        }
    }
    std::filesystem::remove_all(pattern);
}

// Per command, the socket's cost is the difference to the baseline (goal: 50 us at most).
void BM_UploadThroughSocket(benchmark::State& state) {
    uploadThroughSocket(state, false);
}
BENCHMARK(BM_UploadThroughSocket)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The upload into the light as it runs: each change replaces the memory file, which reaches the
// disk twice per upload (the count write and Play). A sync for every slot write made this
// about 0.9 s here.
void BM_UploadIntoKeptMemory(benchmark::State& state) {
    uploadThroughSocket(state, true);
}
BENCHMARK(BM_UploadIntoKeptMemory)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
