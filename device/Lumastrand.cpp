#include "Lumastrand.h"

#include "DeviceIds.h"
#include "HidTransport.h"
#include "Reports.h"

#include <algorithm>
#include <thread>

namespace {

// A device that keeps sending unasked would otherwise hold the drain forever; hidraw queues
// no more than 64 reports per open handle.
constexpr int MAX_STALE_REPORTS = 64;
// hidapi's Windows reader may report nothing at once while reports are queued, until its
// overlapped read completes; elsewhere a queued report is there at once.
#ifdef _WIN32
constexpr int DRAIN_TIMEOUT_MS = 2;
#else
constexpr int DRAIN_TIMEOUT_MS = 0;
#endif
// How often a busy light is tried again: soon at first, then every few milliseconds.
constexpr std::chrono::milliseconds FIRST_RETRY{1};
constexpr std::chrono::milliseconds LONGEST_RETRY{5};

std::vector<std::string> listedLightPaths() {
    return hidMatchingPaths(LUMASTRAND_VENDOR_ID, LUMASTRAND_PRODUCT_ID, LUMASTRAND_USAGE_PAGE,
                            LUMASTRAND_USAGE);
}

} // namespace

LumaStrand::~LumaStrand() {
    if (holds > 0) {
        holds = 1;
        letGo();
    }
}

// Drops input reports that are already queued and owed to nobody: unasked reports, replies to
// other programs' commands, or replies to commands sent before this object's last connect.
void LumaStrand::discardQueuedReports() {
    Report stale;
    for (int i = 0; i < MAX_STALE_REPORTS; ++i) {
        if (handle.receive(stale.data(), REPORT_SIZE, DRAIN_TIMEOUT_MS) <= 0)
            return;
    }
}

// Opens the first listed light that opens, or only the one at `wanted`.
int LumaStrand::open(const std::string* wanted) {
    summary = {};
    lock.detach();
    handle.close();
    holds = 0;
    // Replies owed on the old handle cannot arrive on the new one.
    owedReplies = 0;
    for (const std::string& path : listedLightPaths()) {
        if (wanted && *wanted != path)
            continue;
        ++summary.matching;
        if (handle.open(path)) {
            if (lock.attach(path)) {
                connected = true;
                return 1;
            }
            // Unlocked, another program's commands could mix with ours: the light is not used.
            summary.lockProblem = lock.problem();
            handle.close();
        } else {
            summary.lastError = handle.lastError().code;
        }
        ++summary.failed;
        if (wanted)
            break;
    }
    return 0;
}

int LumaStrand::connect() {
    return open(nullptr);
}

int LumaStrand::connect(const std::string& path) {
    return open(&path);
}

std::vector<ListedLight> listLights() {
    std::vector<ListedLight> lights;
    for (const std::string& path : listedLightPaths()) {
        HidHandle probe;
        const bool opens = probe.open(path);
        lights.push_back({path, opens, opens ? 0 : probe.lastError().code});
    }
    return lights;
}

bool LumaStrand::hold(std::chrono::milliseconds wait, const std::function<void()>& waiting) {
    if (holds > 0 || !connected || !handle.isOpen()) {
        ++holds;
        return true;
    }
    if (!lock.tryTake()) {
        if (waiting)
            waiting();
        using Clock = std::chrono::steady_clock;
        const auto deadline = Clock::now() + wait;
        auto pause = FIRST_RETRY;
        while (!lock.tryTake()) {
            const auto now = Clock::now();
            if (now >= deadline)
                return false;
            std::this_thread::sleep_for(std::min<Clock::duration>(pause, deadline - now));
            pause = std::min(pause * 2, LONGEST_RETRY);
        }
    }
    ++holds;
    discardQueuedReports();
    return true;
}

void LumaStrand::letGo() {
    if (holds <= 0 || --holds > 0)
        return;
    if (handle.isOpen())
        collectOwedReplies();
    lock.release();
}

ConnectFailure LumaStrand::connectFailure() const {
    if (summary.matching == 0)
        return ConnectFailure::noDevice;
    if (summary.failed < summary.matching)
        return ConnectFailure::none;
    return summary.lockProblem.empty() ? ConnectFailure::cannotOpen : ConnectFailure::cannotLock;
}

std::string LumaStrand::path() const {
    return handle.path();
}

int LumaStrand::connectError() const {
    return summary.lastError;
}

std::string LumaStrand::lockProblem() const {
    return summary.lockProblem;
}

// Each owed reply gets one command timeout to arrive and is dropped; one that never comes is
// forgiven once its wait has passed, so a dead device costs one extra timeout per command.
void LumaStrand::collectOwedReplies() {
    Report late;
    while (owedReplies > 0) {
        --owedReplies;
        if (handle.receive(late.data(), REPORT_SIZE, COMMAND_TIMEOUT_MS) < 0)
            owedReplies = 0; // the device is gone; nothing more will come
    }
    discardQueuedReports();
}

// Bytes the reply does not cover keep their request values. The write's result is not used;
// the reply is awaited regardless.
CommandResult LumaStrand::exchange(Report report,
                                   const std::function<void(const Report&)>& decode) {
    if (!connected)
        return CommandResult::unsent(CommandOutcome::notConnected);
    // A failed reconnect closed the handle; `connected` stays true, as it always does.
    if (!handle.isOpen())
        return CommandResult::unsent(CommandOutcome::noLightOpen);
    // A single command takes the light for itself, without waiting; taking it drops what was
    // queued, as each command inside a longer hold does here.
    const bool inLongerHold = holds > 0;
    LightHold held(*this, std::chrono::milliseconds(0));
    if (!held.held())
        return CommandResult::unsent(CommandOutcome::busy);
    if (inLongerHold)
        collectOwedReplies();
    handle.send(report.data(), REPORT_SIZE);
    const int bytes = handle.receive(report.data(), REPORT_SIZE, COMMAND_TIMEOUT_MS);
    if (bytes == 0)
        ++owedReplies;
    if (decode)
        decode(report);
    return CommandResult::ofReplyRead(bytes, handle.lastError());
}

CommandResult LumaStrand::play() {
    return exchange(commandRequest(CMD_PLAY));
}

CommandResult LumaStrand::stop() {
    return exchange(commandRequest(CMD_STOP));
}

CommandResult LumaStrand::readSlot(uint8_t slot, SlotData& data) {
    return exchange(readSlotRequest(slot), [&](const Report& reply) { data = unpackSlot(reply); });
}

CommandResult LumaStrand::writeSlot(uint8_t slot, const SlotData& data) {
    return exchange(writeSlotRequest(slot, data));
}

CommandResult LumaStrand::readSlotCount(int& count) {
    return exchange(commandRequest(CMD_READ_SLOT_COUNT),
                    [&](const Report& reply) { count = unpackSlotCount(reply); });
}

CommandResult LumaStrand::writeSlotCount(uint8_t count) {
    return exchange(writeSlotCountRequest(count));
}

CommandResult LumaStrand::showColors(const LedColors& colors) {
    return exchange(showColorsRequest(colors));
}
