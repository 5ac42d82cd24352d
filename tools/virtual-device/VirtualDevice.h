#pragma once

#include <array>
#include <cstdint>
#include <vector>

// A simulated light device behind the hidapi functions, for tests and for trying the editor
// without hardware. Tests link the static library and steer the device through this API.
namespace vdev {

using Report = std::array<uint8_t, 32>;

enum class FaultMode {
    none,       // every request gets its reply at once
    noReply,    // requests are taken, no reply ever comes
    lateReply,  // the reply is queued only after the next read has timed out
    shortReply, // the reply is cut to a few bytes
    junkReply,  // replies are random bytes
    vanish,     // after `afterReports` more requests, writes and reads fail as on unplugging
};

class VirtualDevice {
public:
    // Power-on state: present, 76 black slots with hold 0 and fade 4, count 1, stopped,
    // no faults, nothing received.
    void reset();

    void setFault(FaultMode mode, int afterReports = 0);

    // Every request report received since the last reset or clearReceived, in order.
    const std::vector<Report>& received() const;
    void clearReceived();

    // Device memory, in the same 26-value layout as a slot command carries.
    std::array<uint8_t, 26> slot(unsigned index) const;
    void setSlot(unsigned index, const std::array<uint8_t, 26>& values);
    uint8_t slotCount() const;
    void setSlotCount(uint8_t count);

    bool playing() const;
    std::array<uint8_t, 24> shownColors() const;
};

// The device that the hidapi functions of this library serve.
VirtualDevice& virtualDevice();

} // namespace vdev
