#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <vector>

#include "CommandSet.h"
#include "Sequencetable.h"

// Our model of how the light plays its memory: what each LED shows at any time, which slot plays
// and how long one round takes. Pure functions of the show and the time, so that any moment can
// be asked for without waiting for it. The light's own timing is its firmware's; this is our
// best estimate of it.
namespace playback {

using Milliseconds = std::chrono::milliseconds;

// Brightness 0..255 of red of LEDs 0..7, then green, then blue (the order of a slot's colours).
using Lamps = std::array<uint8_t, 24>;

// A slot's channel v (0..15) lights as v * 17 out of 255.
constexpr uint8_t channelBrightness(uint8_t level) {
    return uint8_t((level & 0x0F) * 17);
}

struct ShowSlot {
    Lamps lamps{};
    Milliseconds fade{0};
    Milliseconds hold{0};
    Milliseconds start{0}; // from the start of the round

    bool operator==(const ShowSlot&) const = default;
};

// The active slots, in the order they play.
struct Show {
    std::vector<ShowSlot> active;
    Milliseconds round{0}; // one round: every fade and hold

    bool still() const { return round.count() == 0; }
    bool operator==(const Show&) const = default;
};

Lamps slotLamps(const SlotData& slot);

// The active slots of a light's memory (a count above 76 plays the 76, a count of 0 nothing)
// and of the editor's table.
Show showOf(const std::array<SlotData, SLOT_RECORDS>& memory, unsigned count);
Show showOf(const SequenceTable& table);

struct Frame {
    Lamps lamps{};
    int slot = -1; // the slot being faded to or held; -1 when there is none to play
};

// `time` brought into a round of length `round`, 0 <= result < round, from either side of it;
// 0 when the round takes no time.
Milliseconds timeInRound(Milliseconds time, Milliseconds round);

// The picture `elapsed` after Play on the light: the slots in turn and round again, each fading
// from the colours before it (`start` for the very first) to its own over its fade time, then
// held over its hold time. With no slot `start` stays; when every slot takes no time the last
// one is what stays lit.
Frame frameAt(const Show& show, const Lamps& start, Milliseconds elapsed);

// The steady round, as the light plays every round after its first: slot 0 fades in from the
// last slot's colours. `time` runs from the start of a round and wraps.
Frame steadyFrameAt(const Show& show, Milliseconds time);

// The slot playing `time` into the steady round; -1 for a show without slots.
int slotAt(const Show& show, Milliseconds time);

} // namespace playback
