/*
 * Simulates the light device behind the hidapi functions, with a bus of devices that tests steer.
 * A write copies the request into a fixed report, records it, lets answer() echo it and apply it
 * to the slots, count and play flag, and then queues the reply per the fault mode. The queued
 * reply goes, with a due time set by the latency, into every live handle's input queue, where
 * readReport waits for it. Every public call takes the device mutex, and useStoredState relies on
 * its callers holding it. plugCount ties each handle to the plug-in it was opened for, so reset or
 * unplugging makes older handles fail.
 */
#include "VirtualDevice.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <thread>

#ifndef _WIN32
#include <time.h>
#endif

#include "DeviceIds.h"

namespace vdev {
namespace {

// Waits until `wakeUp`; false when a signal handler ran meanwhile. hidapi's wait for a reply
// (poll) ends with an error then, so a program that handles signals sees the same here.
bool sleepUntil(std::chrono::steady_clock::time_point wakeUp) {
    // Some systems' sleeps (MinGW's under Wine) end a little before the deadline.
    while (std::chrono::steady_clock::now() < wakeUp) {
#ifdef _WIN32
        std::this_thread::sleep_until(wakeUp);
#else
        // Recomputed on each pass because an early wake-up or an ignored error goes round the loop
        // again; only EINTR ends the wait early.
        const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(
            wakeUp - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        const timespec pause{time_t(left.count() / 1'000'000'000),
                             long(left.count() % 1'000'000'000)};
        if (nanosleep(&pause, nullptr) != 0 && errno == EINTR)
            return false;
#endif
    }
    return true;
}

constexpr uint8_t POWER_ON_FADE = 4;
constexpr unsigned COLOUR_COUNT = LED_COUNT * 3;

// The firmware's own nibble packing, written apart from device/Reports.cpp on purpose: the
// device tests check the editor's packing against this device, so a fault in the editor's
// packer must not be copied into it and cancel out in every round trip.
unsigned memoryIndexOfWireColour(unsigned n) {
    // Wire colour n is channel n % 3 of LED n / 3; for example, n = 4 is channel 1 of LED 1.
    // channelIndex then places it in the memory layout.
    return channelIndex(n % 3, n / 3);
}

void storePackedSlot(const Report& request, SlotData& values) {
    for (unsigned n = 0; n < COLOUR_COUNT; ++n) {
        // Two colours share a byte: even n takes the high nibble, odd n the low one. For example,
        // n = 5 reads the low nibble of SLOT_FIRST_BYTE + 2.
        const uint8_t byte = request[SLOT_FIRST_BYTE + n / 2];
        values[memoryIndexOfWireColour(n)] = n % 2 == 0 ? byte >> 4 : byte & 0x0F;
    }
    // Hold and fade share one byte: hold in the high nibble, fade in the low.
    values[HOLD_INDEX] = request[SLOT_TIMES_BYTE] >> 4;
    values[FADE_INDEX] = request[SLOT_TIMES_BYTE] & 0x0F;
}

void loadPackedSlot(const SlotData& values, Report& reply) {
    for (unsigned n = 0; n < COLOUR_COUNT; ++n) {
        // Values above 15 are cut to their low nibble, so a bad setSlot value cannot spill into
        // the neighbouring colour.
        const uint8_t value = values[memoryIndexOfWireColour(n)] & 0x0F;
        uint8_t& byte = reply[SLOT_FIRST_BYTE + n / 2];
        // The even colour assigns the whole byte, which clears what the echoed request left there,
        // and the odd one ORs into it afterwards. The order matters: an OR before the assignment
        // would be lost.
        byte = n % 2 == 0 ? uint8_t(value << 4) : uint8_t(byte | value);
    }
    reply[SLOT_TIMES_BYTE] =
        uint8_t((values[HOLD_INDEX] & 0x0F) << 4 | (values[FADE_INDEX] & 0x0F));
}

Transfer removed() {
    return {-1, ENODEV, L"No such device"};
}

} // namespace

VirtualDevice::VirtualDevice() {
    reset();
}

void VirtualDevice::reset() {
    std::lock_guard lock(mutex);
    // plugCount is bumped here, so every handle opened before the reset stops working, even though
    // the device stays present.
    isPresent = true;
    isOpenable = true;
    ++plugCount;
    vendorId = LUMASTRAND_VENDOR_ID;
    productId = LUMASTRAND_PRODUCT_ID;
    usageList = {{LUMASTRAND_USAGE_PAGE, LUMASTRAND_USAGE}};
    latency = std::chrono::milliseconds(0);
    for (auto& values : memory) {
        values.fill(0);
        values[FADE_INDEX] = POWER_ON_FADE;
    }
    count = 1;
    isPlaying = false;
    colors.fill(0);
    fault = FaultMode::none;
    faultCount = 0;
    receivedReports.clear();
    for (auto& [id, handle] : handles)
        handle.queue.clear();
    heldReplies.clear();
    // A fixed seed makes junk replies the same sequence after every reset, so a junkReply test
    // repeats exactly.
    junk.seed(1);
}

void VirtualDevice::setFault(FaultMode mode, int count) {
    std::lock_guard lock(mutex);
    fault = mode;
    faultCount = count;
}

const std::vector<Report>& VirtualDevice::received() const {
    // Unlike the other getters, this takes no lock and hands out a reference, so it must not be
    // read while another thread writes.
    return receivedReports;
}

void VirtualDevice::clearReceived() {
    std::lock_guard lock(mutex);
    receivedReports.clear();
}

SlotData VirtualDevice::slot(unsigned index) const {
    std::lock_guard lock(mutex);
    return index < SLOT_RECORDS ? memory[index] : SlotData{};
}

void VirtualDevice::setSlot(unsigned index, const SlotData& values) {
    std::lock_guard lock(mutex);
    if (index < SLOT_RECORDS)
        memory[index] = values;
}

uint8_t VirtualDevice::slotCount() const {
    std::lock_guard lock(mutex);
    return count;
}

void VirtualDevice::setSlotCount(uint8_t newCount) {
    std::lock_guard lock(mutex);
    count = newCount;
}

bool VirtualDevice::playing() const {
    std::lock_guard lock(mutex);
    return isPlaying;
}

void VirtualDevice::setPlaying(bool playing) {
    std::lock_guard lock(mutex);
    isPlaying = playing;
}

void VirtualDevice::keepStoredState(std::shared_ptr<StoredStateKeeper> keeper) {
    std::lock_guard lock(mutex);
    storedStateKeeper = std::move(keeper);
}

StoredState VirtualDevice::storedState() const {
    std::lock_guard lock(mutex);
    return {memory, count, isPlaying};
}

void VirtualDevice::useStoredState(StoredAccess access,
                                   const std::function<void(StoredState&)>& step) {
    // The caller already holds the mutex. The device's own copy serves as the starting state and
    // is overwritten with whatever the keeper returns, so even a read pulls in changes that others
    // sharing the keeper made.
    StoredState state{memory, count, isPlaying};
    if (storedStateKeeper)
        state = storedStateKeeper->run(access, state, step);
    else
        step(state);
    memory = state.slots;
    count = state.count;
    isPlaying = state.playing;
}

LedColors VirtualDevice::shownColors() const {
    std::lock_guard lock(mutex);
    return colors;
}

bool VirtualDevice::present() const {
    std::lock_guard lock(mutex);
    return isPresent;
}

void VirtualDevice::setPresent(bool newPresent) {
    std::lock_guard lock(mutex);
    // Only a real change bumps plugCount. Unplugging and plugging back makes two bumps, and a
    // handle from before still fails.
    if (newPresent != isPresent)
        ++plugCount;
    isPresent = newPresent;
}

void VirtualDevice::setIdentity(uint16_t vendor, uint16_t product, std::vector<Usage> usages) {
    std::lock_guard lock(mutex);
    vendorId = vendor;
    productId = product;
    usageList = std::move(usages);
}

uint16_t VirtualDevice::vendor() const {
    std::lock_guard lock(mutex);
    return vendorId;
}

uint16_t VirtualDevice::product() const {
    std::lock_guard lock(mutex);
    return productId;
}

std::vector<Usage> VirtualDevice::usages() const {
    std::lock_guard lock(mutex);
    return usageList;
}

bool VirtualDevice::openable() const {
    std::lock_guard lock(mutex);
    return isOpenable;
}

void VirtualDevice::setOpenable(bool newOpenable) {
    std::lock_guard lock(mutex);
    isOpenable = newOpenable;
}

void VirtualDevice::setLatency(std::chrono::milliseconds newLatency) {
    std::lock_guard lock(mutex);
    latency = newLatency;
}

void VirtualDevice::queueInputReport(const std::vector<uint8_t>& bytes) {
    std::lock_guard lock(mutex);
    sendInput(bytes, Clock::now());
}

void VirtualDevice::setLog(std::FILE* log) {
    std::lock_guard lock(mutex);
    logFile = log;
}

uint64_t VirtualDevice::plug() const {
    std::lock_guard lock(mutex);
    return plugCount;
}

uint64_t VirtualDevice::openHandle() {
    std::lock_guard lock(mutex);
    const uint64_t id = nextHandle++;
    // The handle is bound to the current plug; if the device is unplugged or reset later,
    // liveHandle rejects it.
    handles[id].plug = plugCount;
    return id;
}

void VirtualDevice::closeHandle(uint64_t handle) {
    std::lock_guard lock(mutex);
    handles.erase(handle);
}

VirtualDevice::Handle* VirtualDevice::liveHandle(uint64_t handle) {
    const auto found = handles.find(handle);
    // A handle erased by closeHandle, opened before the last plug change, or on an absent device
    // all count as gone.
    if (!isPresent || found == handles.end() || found->second.plug != plugCount)
        return nullptr;
    return &found->second;
}

void VirtualDevice::sendInput(const std::vector<uint8_t>& bytes, Clock::time_point due) {
    for (auto& [id, handle] : handles)
        if (handle.plug == plugCount && handle.queue.size() < INPUT_QUEUE_LIMIT)
            handle.queue.push_back({bytes, due});
}

// data[0] is the report ID; the device has no numbered reports, so only 0 is valid. Bytes past
// the 32-byte report are dropped, as a device endpoint would.
Transfer VirtualDevice::writeReport(uint64_t handle, const uint8_t* data, size_t length) {
    std::lock_guard lock(mutex);
    if (!liveHandle(handle))
        return removed();
    // length includes the report ID byte.
    if (length < 1 || data[0] != 0)
        return {-1, EINVAL, L"Invalid argument"};

    Report request{};
    // Shorter writes leave the rest of the report zero; longer ones are cut to the report size.
    std::copy_n(data + 1, std::min(length - 1, request.size()), request.begin());
    log('>', request.data(), request.size());
    receivedReports.push_back(request);

    // Each served request uses up one count. With setFault(vanish, 2), two requests are answered
    // and the third unplugs the device.
    if (fault == FaultMode::vanish) {
        if (faultCount <= 0) {
            isPresent = false;
            ++plugCount;
            fault = FaultMode::none; // plugged in again, it works until told otherwise
            // The request that met the unplugging is taken back out of the record, since the
            // device never handled it.
            receivedReports.pop_back();
            return removed();
        }
        --faultCount;
    }

    // answer() runs for every fault mode, so even noReply, lateReply and junkReply requests change
    // the stored state.
    const Report reply = answer(request);
    switch (fault) {
    case FaultMode::noReply:
        break;
    case FaultMode::lateReply:
        heldReplies.push_back(reply);
        break;
    case FaultMode::shortReply: {
        // The cut is clamped to 1..size-1: a count of 0 sends 1 byte, and one larger than the
        // report sends all but the last byte.
        const size_t cut = std::clamp(faultCount, 1, int(reply.size()) - 1);
        sendInput({reply.begin(), reply.begin() + cut}, Clock::now() + latency);
        break;
    }
    case FaultMode::junkReply: {
        Report noise;
        for (auto& byte : noise)
            byte = uint8_t(junk());
        queueReply(noise);
        break;
    }
    case FaultMode::none:
    case FaultMode::vanish:
    case FaultMode::forgetSlot:
        queueReply(reply);
        break;
    }
    // Success reports the whole written length, the report ID and any dropped bytes included.
    return {int(length), 0, {}};
}

Transfer VirtualDevice::readReport(uint64_t handle, uint8_t* dest, size_t length, int timeoutMs) {
    std::unique_lock lock(mutex);
    Handle* reader = liveHandle(handle);
    if (!reader)
        return removed();

    // An empty queue times out at once instead of waiting the timeout out, which keeps tests
    // fast; only a reply still travelling (latency) is waited for, up to the timeout.
    if (!reader->queue.empty()) {
        const auto due = reader->queue.front().due;
        const auto now = Clock::now();
        // A negative timeout waits as long as the reply needs; otherwise the wait is capped at the
        // timeout.
        const auto limit = timeoutMs < 0 ? due : now + std::chrono::milliseconds(timeoutMs);
        if (due > now) {
            // The lock is released while sleeping, so other threads can write, close or unplug
            // meanwhile.
            lock.unlock();
            const auto wakeUp = std::min(due, limit);
            if (!sleepUntil(wakeUp))
                return {-1, EINTR, L"Interrupted system call"};
            lock.lock();
            // The handle is looked up again: it may have been closed (its pointer would dangle) or
            // unplugged during the sleep.
            reader = liveHandle(handle);
            if (!reader)
                return removed();
        }
        // When the timeout ended the sleep before the reply was due, the reply stays queued and
        // the read times out with 0. For example, with a latency of 50 ms and a timeout of 20 ms,
        // the read returns 0 after 20 ms.
        if (!reader->queue.empty() && reader->queue.front().due <= Clock::now()) {
            InputReport report = std::move(reader->queue.front());
            reader->queue.pop_front();
            // A smaller buffer gets a truncated report, with the rest of it discarded; the log
            // still shows the whole report.
            const size_t n = std::min(length, report.bytes.size());
            std::copy_n(report.bytes.begin(), n, dest);
            log('<', report.bytes.data(), report.bytes.size());
            return {int(n), 0, {}};
        }
    }

    // The read timed out: now the late replies arrive, too late for the command that waited.
    for (const Report& reply : heldReplies)
        sendInput({reply.begin(), reply.end()}, Clock::now());
    // Held replies go to every live handle, queued behind any reply still travelling.
    heldReplies.clear();
    return {0, 0, {}};
}

// The reply echoes the request; reads fill in what the editor reads back.
Report VirtualDevice::answer(const Report& request) {
    Report reply = request;
    switch (request[0]) {
    case CMD_SHOW_COLORS:
        for (unsigned led = 0; led < LED_COUNT; ++led)
            for (unsigned channel = 0; channel < 3; ++channel)
                colors[channelIndex(channel, led)] =
                    request[SHOW_COLORS_FIRST_BYTE + 3 * led + channel];
        break;
    case CMD_PLAY:
        useStoredState(StoredAccess::commit, [](StoredState& state) { state.playing = true; });
        break;
    case CMD_STOP:
        useStoredState(StoredAccess::change, [](StoredState& state) { state.playing = false; });
        break;
    case CMD_WRITE_SLOT_COUNT:
        useStoredState(StoredAccess::commit,
                       [&request](StoredState& state) { state.count = request[1]; });
        break;
    case CMD_READ_SLOT_COUNT:
        useStoredState(StoredAccess::read, [](StoredState&) {});
        // The count is taken after the refresh above, so it shows the kept value.
        reply[1] = count;
        break;
    case CMD_WRITE_SLOT:
        // Out-of-range slot numbers get the plain echo and store nothing. Under forgetSlot,
        // faultCount names the one slot whose writes are dropped.
        if (request[1] < SLOT_RECORDS &&
            !(fault == FaultMode::forgetSlot && request[1] == faultCount))
            useStoredState(StoredAccess::change, [&request](StoredState& state) {
                storePackedSlot(request, state.slots[request[1]]);
            });
        break;
    case CMD_READ_SLOT:
        if (request[1] < SLOT_RECORDS) {
            useStoredState(StoredAccess::read, [](StoredState&) {});
            // Read from memory after the no-op refresh, so the reply shows the kept slot.
            loadPackedSlot(memory[request[1]], reply);
        }
        break;
    default:
        break;
    }
    return reply;
}

void VirtualDevice::queueReply(const Report& reply) {
    sendInput({reply.begin(), reply.end()}, Clock::now() + latency);
}

void VirtualDevice::log(char direction, const uint8_t* bytes, size_t length) {
    if (!logFile)
        return;
    std::fputc(direction, logFile);
    for (size_t i = 0; i < length; ++i)
        std::fprintf(logFile, " %02X", bytes[i]);
    std::fputc('\n', logFile);
    // Flushed per line so a log followed live, or cut short by a crash, is complete.
    std::fflush(logFile);
}

namespace {

std::deque<VirtualDevice>& bus() {
    // Devices are never destroyed, so handles opened on them stay safe to use (and fail once
    // their device is unplugged).
    static std::deque<VirtualDevice> devices(1);
    return devices;
}

} // namespace

VirtualDevice& virtualDevice() {
    return virtualDevice(0);
}

VirtualDevice& virtualDevice(unsigned index) {
    auto& devices = bus();
    while (devices.size() <= index) {
        // Devices added to reach an index start unplugged. For example, virtualDevice(3) on a bus
        // of one adds devices 1 to 3, all absent.
        devices.emplace_back();
        devices.back().setPresent(false);
    }
    return devices[index];
}

unsigned busSize() {
    return unsigned(bus().size());
}

void setDeviceCount(unsigned count) {
    auto& devices = bus();
    // Runs to the larger of count and the bus size. For example, a count of 2 on a bus of 4 resets
    // devices 0 and 1 and unplugs 2 and 3.
    for (unsigned i = 0; i < std::max<size_t>(count, devices.size()); ++i) {
        if (i < count)
            virtualDevice(i).reset();
        else
            devices[i].setPresent(false);
    }
}

} // namespace vdev
