#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "CommandSet.h"

// A simulated light device behind the hidapi functions, for tests and for trying the editor
// without hardware. Tests link the static library and steer the device through this API.
namespace vdev {

// Unread input reports an open handle holds at most, as hidraw buffers per open file.
constexpr size_t INPUT_QUEUE_LIMIT = 64;

// The device's reports and records are the command set's; tests know them by these names too.
using Report = ::Report;
using SlotValues = ::SlotData;

// What the device keeps when it is unplugged: its slots, the active count and whether it plays.
struct StoredState {
    std::array<SlotData, SLOT_RECORDS> slots{};
    uint8_t count = 1;
    bool playing = false;

    bool operator==(const StoredState&) const = default;
};

// How a request uses the stored state: reads it, changes it, or changes it at the end of an
// upload (the count write and Play), after which the memory must be on the disk at once.
enum class StoredAccess { read, change, commit };

// Keeps the stored state outside the device object, where several processes may share it.
class StoredStateKeeper {
public:
    virtual ~StoredStateKeeper() = default;
    // Runs `step` on the kept state as one step for everyone who shares it, and gives the state
    // after it. `state` is the device's own copy, for when nothing is kept yet.
    virtual StoredState run(StoredAccess access, const StoredState& state,
                            const std::function<void(StoredState&)>& step) = 0;
};

enum class FaultMode {
    none,       // every request gets its reply at once
    noReply,    // requests are taken, no reply ever comes
    lateReply,  // the reply is queued only after the next read has timed out
    shortReply, // the reply is cut to `count` bytes (1..31)
    junkReply,  // replies are random bytes
    vanish,     // after `count` more requests, writes and reads fail as on unplugging
    forgetSlot, // the write of slot `count` is answered but not stored
};

// One top-level collection of the device's report descriptor; hidapi lists one entry per usage.
struct Usage {
    uint16_t page;
    uint16_t usage;
};

// One result of a hidapi-level transfer: a byte count, 0 on timeout, -1 with errorCode/errorText.
struct Transfer {
    int result = 0;
    int errorCode = 0;
    std::wstring errorText;
};

class VirtualDevice {
public:
    VirtualDevice();

    // Power-on state: present, openable, the light's identity, no latency, 76 black slots with
    // hold 0 and fade 4, count 1, stopped, no faults, nothing received, nothing queued.
    void reset();

    // For shortReply `count` is the reply length, for vanish the number of requests still served.
    void setFault(FaultMode mode, int count = 0);

    // Every request report received since the last reset or clearReceived, in order.
    const std::vector<Report>& received() const;
    void clearReceived();

    // Device memory, in the same 26-value layout as a slot command carries.
    SlotData slot(unsigned index) const;
    void setSlot(unsigned index, const SlotData& values);
    uint8_t slotCount() const;
    void setSlotCount(uint8_t count);

    bool playing() const;
    void setPlaying(bool playing);
    LedColors shownColors() const;

    // How the device shows up on the bus. A device that is not present is not enumerated and
    // its open handles fail; plugging it in again does not revive old handles.
    bool present() const;
    void setPresent(bool present);
    void setIdentity(uint16_t vendor, uint16_t product, std::vector<Usage> usages);
    uint16_t vendor() const;
    uint16_t product() const;
    std::vector<Usage> usages() const;
    // false: opening fails with "Permission denied", as for a user without the udev rule.
    bool openable() const;
    void setOpenable(bool openable);
    // Time from a request until its reply can be read.
    void setLatency(std::chrono::milliseconds latency);

    // Puts an input report in every open handle's queue as if the device had sent it unasked.
    void queueInputReport(const std::vector<uint8_t>& bytes);
    // From now on every request that reads or changes the stored state (slot and count reads
    // and writes, play, stop) goes through `keeper`, with the device's lock held, so that a
    // start-up configuration can keep the memory in a file. Null: the device keeps it alone.
    void keepStoredState(std::shared_ptr<StoredStateKeeper> keeper);
    StoredState storedState() const;

    // Where to log every request and reply as hex lines; null for no log. Not owned.
    void setLog(std::FILE* log);

    // The hidapi functions' side. `plug` identifies the plug-in a handle was opened for.
    uint64_t plug() const;
    // A handle opened now, with an input queue of its own: as on hidraw, every input report the
    // device sends goes to every open handle, and a handle holding INPUT_QUEUE_LIMIT unread
    // reports drops newer ones. A handle outlives an unplugging, failing from then on.
    uint64_t openHandle();
    void closeHandle(uint64_t handle);
    Transfer writeReport(uint64_t handle, const uint8_t* data, size_t length);
    Transfer readReport(uint64_t handle, uint8_t* dest, size_t length, int timeoutMs);

private:
    using Clock = std::chrono::steady_clock;
    struct InputReport {
        std::vector<uint8_t> bytes;
        Clock::time_point due;
    };
    struct Handle {
        uint64_t plug = 0;
        std::deque<InputReport> queue;
    };

    Report answer(const Report& request);
    void queueReply(const Report& reply);
    // Puts one input report into every open handle's queue that has room for it.
    void sendInput(const std::vector<uint8_t>& bytes, Clock::time_point due);
    // The handle if it is open on the device as it is plugged in now, else null.
    Handle* liveHandle(uint64_t handle);
    void log(char direction, const uint8_t* bytes, size_t length);
    void useStoredState(StoredAccess access, const std::function<void(StoredState&)>& step);

    mutable std::mutex mutex;
    bool isPresent = true;
    bool isOpenable = true;
    uint64_t plugCount = 0;
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    std::vector<Usage> usageList;
    std::chrono::milliseconds latency{0};

    std::array<SlotData, SLOT_RECORDS> memory{};
    uint8_t count = 1;
    bool isPlaying = false;
    LedColors colors{};

    FaultMode fault = FaultMode::none;
    int faultCount = 0;
    std::vector<Report> receivedReports;
    std::map<uint64_t, Handle> handles;
    uint64_t nextHandle = 1;
    std::vector<Report> heldReplies;
    std::minstd_rand junk;
    std::FILE* logFile = nullptr;
    std::shared_ptr<StoredStateKeeper> storedStateKeeper;
};

// The devices on the simulated bus, in enumeration order. At start one device, the light, is
// present; tests change that with setDeviceCount.
VirtualDevice& virtualDevice();
VirtualDevice& virtualDevice(unsigned index);
// Resets devices 0..count-1 to power-on (present) and unplugs every other device; 0 leaves the
// bus empty.
void setDeviceCount(unsigned count);
// How many devices were ever put on the bus, present or not.
unsigned busSize();
// hidapi handles currently open on the simulated bus.
int openHandleCount();

} // namespace vdev
