/*
 * Tracks the light's play state. While it plays, each frame comes from the sequence, timed from
 * the moment play started and faded from the lamps shown then. Otherwise the held frame is
 * returned, which stop, show and power changes set.
 */
#include "LightPlayer.h"

#include <algorithm>

namespace vlight {

Lamps shownLamps(const std::array<uint8_t, 24>& shown) {
    Lamps lamps{};
    for (unsigned i = 0; i < lamps.size(); ++i)
        lamps[i] = shown[i];
    return lamps;
}

void Player::play(Milliseconds now, const vdev::StoredState& memory) {
    // The frame is read before isPlaying is set, so a restart fades from whatever is on the lamps
    // at that moment.
    startLamps = frame(now, memory).lamps;
    startTime = now;
    isPlaying = true;
}

void Player::stop(Milliseconds now, const vdev::StoredState& memory) {
    held = frame(now, memory);
    isPlaying = false;
}

// While the sequence plays, its next frame paints over the colours at once, as on the light.
void Player::show(const Lamps& lamps) {
    // Marked live with no slot.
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
    // Clearing held makes the lamps start from dark, and a play started here fades up from dark.
    held = {};
    if (memory.playing)
        play(now, memory);
}

Frame Player::frame(Milliseconds now, const vdev::StoredState& memory) const {
    if (!isPlaying)
        return held;
    const playback::Frame frame =
        playback::frameAt(playback::showOf(memory.slots, memory.count), startLamps,
                          std::max(Milliseconds(0), now - startTime));
    return {frame.lamps, frame.slot};
}

} // namespace vlight
