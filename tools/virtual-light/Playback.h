#pragma once

#include <array>
#include <chrono>
#include <cstdint>

#include "VirtualDevice.h"

// How the light turns its memory into lamp brightness over time. Pure functions of the memory
// and the time, so that a test can ask for any moment without waiting for it.
namespace vlight {

using Milliseconds = std::chrono::milliseconds;

// Brightness 0..255 of red of LEDs 0..7, then green, then blue (the order of a slot's colours).
using Lamps = std::array<uint8_t, 24>;

// What a hold or fade code 0..15 stands for: 0 (instantly), 0.1 s, ... 30 min.
Milliseconds codeDuration(uint8_t code);

// A slot's channel v (0..15) lights as v * 17 out of 255. showColors' bytes (the editor sends
// 16 times the channel, 0..240) light as they are, as the device's PWM would show them.
Lamps slotLamps(const vdev::SlotValues& slot);
Lamps shownLamps(const std::array<uint8_t, 24>& shown);

struct Frame {
    Lamps lamps{};
    int slot = -1;     // the slot being faded to or held; -1 when there is none to play
    bool live = false; // the lamps show Show Colors' colours, not a slot
};

// The picture `elapsed` after Play: slots 0 .. count-1 in turn and round again, each fading from
// the colours before it (`start` for the very first) to its own over its fade time, then held
// over its hold time. A count above 76 plays the 76 slots; a count of 0 plays nothing and keeps
// `start`. When every active slot takes no time the last one is what stays lit.
Frame frameAt(const vdev::StoredState& memory, const Lamps& start, Milliseconds elapsed);

// The light's play state over time: Play starts the sequence from the colours shown, Stop holds
// what is shown, showColors shows colours at once. Without power the lamps are dark and time
// stands still; power-on starts from dark, playing from slot 0 when the memory says it plays.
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
