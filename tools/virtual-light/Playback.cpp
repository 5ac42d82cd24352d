/*
 * Computes what the lamps show at a given time into the stored sequence, and the Player that keeps
 * the play state on top of it. A sequence is its active slots in order, each fading from the
 * previous colour and then holding its own, repeated for as long as it plays. The Player keeps the
 * start time and the lamps shown at start; frameAt does the rest from the elapsed time.
 */
#include "Playback.h"

#include "CommandSet.h"

#include <algorithm>

namespace vlight {

// Only the low four bits choose the duration: code 4 gives 1000 ms and 0x14 gives the same.
Milliseconds codeDuration(uint8_t code) {
    static constexpr std::array<int64_t, 16> milliseconds = {
        0,     100,   250,   500,    1000,   2500,   5000,   10000,
        15000, 30000, 60000, 150000, 300000, 600000, 900000, 1800000};
    return Milliseconds(milliseconds[code & 0x0F]);
}

Lamps slotLamps(const vdev::SlotValues& slot) {
    Lamps lamps{};
    for (unsigned i = 0; i < lamps.size(); ++i)
        lamps[i] = uint8_t((slot[i] & 0x0F) * 17);
    return lamps;
}

Lamps shownLamps(const std::array<uint8_t, 24>& shown) {
    Lamps lamps{};
    for (unsigned i = 0; i < lamps.size(); ++i)
        lamps[i] = shown[i];
    return lamps;
}

namespace {

Lamps blend(const Lamps& from, const Lamps& to, Milliseconds done, Milliseconds total) {
    Lamps lamps{};
    for (unsigned i = 0; i < lamps.size(); ++i) {
        // From 0 to 255 at 500 of 1000 ms, step is 127500; adding 500 and dividing gives 128. From
        // 255 to 0 the same point gives -128, so 127.
        const int64_t step = (int64_t(to[i]) - from[i]) * done.count();
        // Rounded to the nearest level, halves away from the start colour.
        const int64_t offset =
            (step >= 0 ? step + total.count() / 2 : step - total.count() / 2) / total.count();
        lamps[i] = uint8_t(from[i] + offset);
    }
    return lamps;
}

} // namespace

Frame frameAt(const vdev::StoredState& memory, const Lamps& start, Milliseconds elapsed) {
    // The count is capped at the number of slots there are.
    const unsigned count = std::min<unsigned>(memory.count, unsigned(memory.slots.size()));
    if (count == 0)
        return {start, -1};

    Milliseconds cycle{0};
    for (unsigned slot = 0; slot < count; ++slot)
        cycle += codeDuration(memory.slots[slot][HOLD_INDEX]) +
                 codeDuration(memory.slots[slot][FADE_INDEX]);
    // With every duration zero, the last slot is shown at once.
    if (cycle.count() == 0)
        return {slotLamps(memory.slots[count - 1]), int(count - 1)};

    // Only in the first round does slot 0 fade from the start lamps; after that it fades from the
    // last slot. With two slots of 1000 ms fade and 500 ms hold, the cycle is 3000, and at 3700 ms
    // slot 0 is 700 ms into its fade from slot 1.
    const bool firstRound = elapsed < cycle;
    Milliseconds t = elapsed % cycle;
    for (unsigned slot = 0; slot < count; ++slot) {
        const Milliseconds fade = codeDuration(memory.slots[slot][FADE_INDEX]);
        const Milliseconds hold = codeDuration(memory.slots[slot][HOLD_INDEX]);
        // Skips slots whose fade and hold are already over, leaving t as the time into the current
        // slot.
        if (t >= fade + hold) {
            t -= fade + hold;
            continue;
        }
        const Lamps target = slotLamps(memory.slots[slot]);
        // Past the fade, the slot's own colours are held.
        if (t >= fade)
            return {target, int(slot)};
        const Lamps from = slot > 0     ? slotLamps(memory.slots[slot - 1])
                           : firstRound ? start
                                        : slotLamps(memory.slots[count - 1]);
        return {blend(from, target, t, fade), int(slot)};
    }
    return {slotLamps(memory.slots[count - 1]), int(count - 1)}; // not reached: t < cycle
}

void Player::play(Milliseconds now, const vdev::StoredState& memory) {
    startLamps = frame(now, memory).lamps;
    startTime = now;
    isPlaying = true;
}

void Player::stop(Milliseconds now, const vdev::StoredState& memory) {
    // Freezes the frame at the moment of stopping, slot included.
    held = frame(now, memory);
    isPlaying = false;
}

// While the sequence plays, its next frame paints over the colours at once, as on the light.
void Player::show(const Lamps& lamps) {
    held = {lamps, -1, true};
}

void Player::powerOff() {
    isPowered = false;
    isPlaying = false;
    held = {};
}

void Player::powerOn(Milliseconds now, const vdev::StoredState& memory) {
    isPowered = true;
    isPlaying = false;
    held = {};
    // The stored flag decides whether power-on plays, always from the first slot.
    if (memory.playing)
        play(now, memory);
}

Frame Player::frame(Milliseconds now, const vdev::StoredState& memory) const {
    if (!isPlaying)
        return held;
    return frameAt(memory, startLamps, std::max(Milliseconds(0), now - startTime));
}

} // namespace vlight
