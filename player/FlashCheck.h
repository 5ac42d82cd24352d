#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Show.h"

// Where a show may flash fast enough to matter to people with photosensitive epilepsy, after
// WCAG 2.3.1's general and red flash thresholds, on our model of the light. An estimate, not a
// medical assessment: the light's own timing and brightness are its firmware's and its LEDs'.
namespace playback {

enum class FlashKind {
    general, // changes in relative luminance
    red,     // changes to or from a saturated red
};

// A stretch of the steady round in which some LED may flash more than three times in one second.
struct FlashStretch {
    FlashKind kind = FlashKind::general;
    Milliseconds begin{0}; // into the round, 0 <= begin < round
    Milliseconds end{0};   // past the round's end when the stretch runs across the wrap
    int firstSlot = 0;     // the slots playing from begin to end, in play order: lastSlot is
    int lastSlot = 0;      // below firstSlot when the stretch runs across the wrap
    uint8_t leds = 0;      // one bit for each LED that flashes, LED 0 in bit 0
    bool wholeRound = false;
};

// Every such stretch of one round, windows running across the wrap; overlapping stretches of
// different LEDs are one. General stretches first, then red ones, each in the order of the round.
std::vector<FlashStretch> flashStretches(const Show& show);

// "slot 4", "slots 4–9", "slots 74–75, 0–2".
std::string slotsText(const FlashStretch& stretch, size_t slotCount);

// "may flash more than three times a second in slots 4–9 and 20–22"; empty without stretches.
std::string flashWarning(const std::vector<FlashStretch>& stretches, size_t slotCount);

} // namespace playback
