/*
 * Builds the memory a virtual light starts with, and loads a memory into a device. defaultMemory
 * first blanks every slot with fade code 4, then fills the first twelve slots with saturated hues
 * shifted along the LEDs. applyStoredState copies every slot, then the count, then the play state.
 */
#include "DefaultMemory.h"

#include "CommandSet.h"

namespace vdev {
namespace {

constexpr unsigned RAINBOW_SLOTS = 12;

// Fully saturated hue `step` of RAINBOW_SLOTS around the colour wheel, channels 0..15.
std::array<uint8_t, 3> rainbowColour(unsigned step) {
    // With 12 steps, each of the six sectors gets two steps, so up is only 0 or 7. For step 5:
    // sector is 5*6/12 = 2, and up is (30 % 12)*15/12 = 90/12 = 7, which gives {0, 15, 7}.
    const unsigned sector = step * 6 / RAINBOW_SLOTS;
    const uint8_t up = uint8_t((step * 6 % RAINBOW_SLOTS) * 15 / RAINBOW_SLOTS);
    const uint8_t down = uint8_t(15 - up);
    switch (sector) {
    case 0:
        return {15, up, 0};
    case 1:
        return {down, 15, 0};
    case 2:
        return {0, 15, up};
    case 3:
        return {0, down, 15};
    case 4:
        return {up, 0, 15};
    default:
        return {15, 0, down};
    }
}

} // namespace

StoredState defaultMemory() {
    StoredState state;
    for (auto& values : state.slots) {
        values.fill(0);
        // Slots past the rainbow stay black but keep this fade code.
        values[FADE_INDEX] = 4;
    }
    for (unsigned slot = 0; slot < RAINBOW_SLOTS; ++slot) {
        SlotValues& values = state.slots[slot];
        for (unsigned led = 0; led < 8; ++led) {
            // LED offsets round down: LED 3 is shifted 3*12/8 = 4 steps. The modulo wraps slot 10
            // plus 4 around to step 2.
            const auto colour = rainbowColour((slot + led * RAINBOW_SLOTS / 8) % RAINBOW_SLOTS);
            values[redIndex(led)] = colour[0];
            values[greenIndex(led)] = colour[1];
            values[blueIndex(led)] = colour[2];
        }
        // Mostly a brisk chase (hold 0.1 s, fade 0.25 s); every fourth slot lingers and glides.
        const bool lingers = slot % 4 == 3;
        values[HOLD_INDEX] = lingers ? 3 : 1;
        values[FADE_INDEX] = lingers ? 3 : 2;
    }
    state.count = RAINBOW_SLOTS;
    state.playing = true;
    return state;
}

void applyStoredState(VirtualDevice& device, const StoredState& state) {
    for (unsigned index = 0; index < state.slots.size(); ++index)
        device.setSlot(index, state.slots[index]);
    device.setSlotCount(state.count);
    device.setPlaying(state.playing);
}

} // namespace vdev
