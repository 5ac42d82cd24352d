#include "Lumastrand.h"

// Placeholder until the command set is written.
int LumaStrand::connect() {
    return 0;
}
int LumaStrand::play() {
    return 0;
}
int LumaStrand::stop() {
    return 0;
}
int LumaStrand::readSlot(uint8_t, SlotData&) {
    return 0;
}
int LumaStrand::writeSlot(uint8_t, const SlotData&) {
    return 0;
}
int LumaStrand::readSlotCount(int&) {
    return 0;
}
int LumaStrand::writeSlotCount(uint8_t) {
    return 0;
}
int LumaStrand::showColors(const LedColors&) {
    return 0;
}
