#include "Lumastrand.h"

#include "DeviceIds.h"
#include "HidTransport.h"
#include "Reports.h"

namespace {

constexpr int DEVICE = 0;
// A device that keeps sending unasked would otherwise hold the drain forever; hidraw queues
// no more than 64 reports per open handle.
constexpr int MAX_STALE_REPORTS = 64;

// Input reports queue up in the system (hidraw keeps them), so a reply that came after its
// command timed out would be read as the reply to the next command. Drop what is already
// there before sending.
void discardQueuedReports() {
    Report stale;
    for (int i = 0; i < MAX_STALE_REPORTS; ++i) {
        if (hidReceive(DEVICE, stale.data(), REPORT_SIZE, 0) <= 0)
            return;
    }
}

// One request and its reply in the same report: bytes the reply does not cover keep their
// request values. The write's result is not used; the reply is awaited regardless.
int exchange(Report& report) {
    discardQueuedReports();
    hidSend(DEVICE, report.data(), REPORT_SIZE, COMMAND_TIMEOUT_MS);
    return hidReceive(DEVICE, report.data(), REPORT_SIZE, COMMAND_TIMEOUT_MS);
}

} // namespace

int LumaStrand::connect() {
    if (hidOpen(1, LUMASTRAND_VENDOR_ID, LUMASTRAND_PRODUCT_ID, LUMASTRAND_USAGE_PAGE,
                LUMASTRAND_USAGE) > 0) {
        connected = true;
        return 1;
    }
    return 0;
}

ConnectFailure LumaStrand::connectFailure() const {
    const HidOpenSummary summary = hidLastOpenSummary();
    if (summary.matching == 0)
        return ConnectFailure::noDevice;
    return summary.failed == summary.matching ? ConnectFailure::cannotOpen : ConnectFailure::none;
}

int LumaStrand::connectError() const {
    return hidLastOpenSummary().lastError;
}

int LumaStrand::play() {
    if (!connected)
        return 0;
    Report report = commandRequest(CMD_PLAY);
    return exchange(report);
}

int LumaStrand::stop() {
    if (!connected)
        return 0;
    Report report = commandRequest(CMD_STOP);
    return exchange(report);
}

int LumaStrand::readSlot(uint8_t slot, SlotData& data) {
    if (!connected)
        return 0;
    Report report = readSlotRequest(slot);
    const int result = exchange(report);
    data = unpackSlot(report);
    return result;
}

int LumaStrand::writeSlot(uint8_t slot, const SlotData& data) {
    if (!connected)
        return 0;
    Report report = writeSlotRequest(slot, data);
    return exchange(report);
}

int LumaStrand::readSlotCount(int& count) {
    if (!connected)
        return 0;
    Report report = commandRequest(CMD_READ_SLOT_COUNT);
    const int result = exchange(report);
    count = unpackSlotCount(report);
    return result;
}

int LumaStrand::writeSlotCount(uint8_t count) {
    if (!connected)
        return 0;
    Report report = writeSlotCountRequest(count);
    return exchange(report);
}

int LumaStrand::showColors(const LedColors& colors) {
    if (!connected)
        return 0;
    Report report = showColorsRequest(colors);
    return exchange(report);
}
