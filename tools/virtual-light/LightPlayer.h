#pragma once

#include <array>
#include <cstdint>

#include "Show.h"
#include "VirtualDevice.h"

// The light's play state over time, on the player's model of how it plays its memory.
namespace vlight {

using playback::Lamps;
using playback::Milliseconds;

// showColors' bytes (the editor sends 16 times the channel, 0..240) light as they are, as the
// device's PWM would show them.
Lamps shownLamps(const std::array<uint8_t, 24>& shown);

struct Frame {
    Lamps lamps{};
    int slot = -1;     // the slot being faded to or held; -1 when there is none to play
    bool live = false; // the lamps show Show Colors' colours, not a slot
};

// Play starts the sequence from the colours shown, Stop holds what is shown, showColors shows
// colours at once. Without power the lamps are dark and time stands still; power-on starts from
// dark, playing from slot 0 when the memory says it plays.
class Player {
public:
    void play(Milliseconds now, const vdev::StoredState& memory);
    void stop(Milliseconds now, const vdev::StoredState& memory);
    void show(const Lamps& lamps);
    void powerOff();
    void powerOn(Milliseconds now, const vdev::StoredState& memory);

    bool playing() const { return isPlaying; }
    bool powered() const { return isPowered; }
    Frame frame(Milliseconds now, const vdev::StoredState& memory) const;

private:
    bool isPowered = true;
    bool isPlaying = false;
    Milliseconds startTime{0};
    Lamps startLamps{};
    Frame held;
};

} // namespace vlight
