#pragma once

#include <array>
#include <cstdint>

#include "CommandSet.h"

// Building request reports and reading reply reports of the light device's command set. Every
// byte a command does not name is 0.

// A request carrying only its command code (play, stop, readSlotCount).
Report commandRequest(uint8_t code);
Report showColorsRequest(const LedColors& colors);
Report writeSlotCountRequest(uint8_t count);
Report writeSlotRequest(uint8_t slot, const SlotData& data);
Report readSlotRequest(uint8_t slot);

// Bytes 2..14 of a slot report: the 24 colours LED by LED (red, green, blue), two per byte with
// the first in the high nibble, then hold (high) and fade (low) in byte 14.
void packSlot(const SlotData& data, Report& report);
SlotData unpackSlot(const Report& report);
// Byte 1 as a signed 8-bit value.
int unpackSlotCount(const Report& report);
