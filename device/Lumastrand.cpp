#include "Lumastrand.h"

#include "DeviceIds.h"
#include "HidTransport.h"
#include "Reports.h"

namespace {

constexpr int DEVICE = 0;
// A device that keeps sending unasked would otherwise hold the drain forever; hidraw queues
// no more than 64 reports per open handle.
constexpr int MAX_STALE_REPORTS = 64;

// Drops input reports that are already queued and owed to nobody: unasked reports, or replies
// to commands sent before this object's last connect.
void discardQueuedReports() {
    Report stale;
    for (int i = 0; i < MAX_STALE_REPORTS; ++i) {
        if (hidReceive(DEVICE, stale.data(), REPORT_SIZE, 0) <= 0)
            return;
    }
}

} // namespace

int LumaStrand::connect() {
    if (hidOpen(1, LUMASTRAND_VENDOR_ID, LUMASTRAND_PRODUCT_ID, LUMASTRAND_USAGE_PAGE,
                LUMASTRAND_USAGE) > 0) {
        connected = true;
        // Replies owed on the old handle cannot arrive on the new one.
        owedReplies = 0;
        return 1;
    }
    return 0;
}

int LumaStrand::connect(const std::string& path) {
    if (hidOpenPath(path, LUMASTRAND_VENDOR_ID, LUMASTRAND_PRODUCT_ID, LUMASTRAND_USAGE_PAGE,
                    LUMASTRAND_USAGE) > 0) {
        connected = true;
        owedReplies = 0;
        return 1;
    }
    return 0;
}

std::vector<ListedLight> listLights() {
    std::vector<ListedLight> lights;
    for (const std::string& path : hidMatchingPaths(LUMASTRAND_VENDOR_ID, LUMASTRAND_PRODUCT_ID,
                                                    LUMASTRAND_USAGE_PAGE, LUMASTRAND_USAGE)) {
        const bool opens = hidOpenPath(path, LUMASTRAND_VENDOR_ID, LUMASTRAND_PRODUCT_ID,
                                       LUMASTRAND_USAGE_PAGE, LUMASTRAND_USAGE) > 0;
        lights.push_back({path, opens, hidLastOpenSummary().lastError});
    }
    hidOpen(0, 0, 0, 0, 0);
    return lights;
}

ConnectFailure LumaStrand::connectFailure() const {
    const HidOpenSummary summary = hidLastOpenSummary();
    if (summary.matching == 0)
        return ConnectFailure::noDevice;
    return summary.failed == summary.matching ? ConnectFailure::cannotOpen : ConnectFailure::none;
}

std::string LumaStrand::path() const {
    return hidOpenedPath(DEVICE);
}

int LumaStrand::connectError() const {
    return hidLastOpenSummary().lastError;
}

// Each owed reply gets one command timeout to arrive and is dropped; one that never comes is
// forgiven once its wait has passed, so a dead device costs one extra timeout per command.
void LumaStrand::collectOwedReplies() {
    Report late;
    while (owedReplies > 0) {
        --owedReplies;
        if (hidReceive(DEVICE, late.data(), REPORT_SIZE, COMMAND_TIMEOUT_MS) < 0)
            owedReplies = 0; // the device is gone; nothing more will come
    }
    discardQueuedReports();
}

// Bytes the reply does not cover keep their request values. The write's result is not used;
// the reply is awaited regardless.
int LumaStrand::exchange(Report report, const std::function<void(const Report&)>& decode) {
    if (!connected)
        return 0;
    collectOwedReplies();
    hidSend(DEVICE, report.data(), REPORT_SIZE, COMMAND_TIMEOUT_MS);
    const int result = hidReceive(DEVICE, report.data(), REPORT_SIZE, COMMAND_TIMEOUT_MS);
    if (result == 0)
        ++owedReplies;
    if (decode)
        decode(report);
    return result;
}

int LumaStrand::play() {
    return exchange(commandRequest(CMD_PLAY));
}

int LumaStrand::stop() {
    return exchange(commandRequest(CMD_STOP));
}

int LumaStrand::readSlot(uint8_t slot, SlotData& data) {
    return exchange(readSlotRequest(slot), [&](const Report& reply) { data = unpackSlot(reply); });
}

int LumaStrand::writeSlot(uint8_t slot, const SlotData& data) {
    return exchange(writeSlotRequest(slot, data));
}

int LumaStrand::readSlotCount(int& count) {
    return exchange(commandRequest(CMD_READ_SLOT_COUNT),
                    [&](const Report& reply) { count = unpackSlotCount(reply); });
}

int LumaStrand::writeSlotCount(uint8_t count) {
    return exchange(writeSlotCountRequest(count));
}

int LumaStrand::showColors(const LedColors& colors) {
    return exchange(showColorsRequest(colors));
}
