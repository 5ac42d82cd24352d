#pragma once

#include <QColor>
#include <cstdint>

// A 24-bit screen colour has red in the low byte, green in the middle and blue in the high byte.
QColor fromScreenColor(uint32_t screenColor);

// The screen colour of 4-bit channels, each shown as channel * 16.
uint32_t channelsToScreenColor(int red, int green, int blue);
