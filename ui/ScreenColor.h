#pragma once

#include <QColor>
#include <cstdint>

// A 24-bit screen colour has red in the low byte, green in the middle and blue in the high byte.
QColor fromScreenColor(uint32_t color);
