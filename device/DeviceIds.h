#pragma once

#include <cstdint>

// How the light device presents itself on USB: the IDs of its HID interface and the usage of
// the top-level collection that carries the 32-byte command reports.
constexpr uint16_t LUMASTRAND_VENDOR_ID = 0x16C0;
constexpr uint16_t LUMASTRAND_PRODUCT_ID = 0x05DF;
constexpr uint16_t LUMASTRAND_USAGE_PAGE = 0xFFAB;
constexpr uint16_t LUMASTRAND_USAGE = 0x0200;
