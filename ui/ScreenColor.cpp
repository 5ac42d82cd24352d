#include "ScreenColor.h"

QColor fromScreenColor(uint32_t screenColor) {
    return QColor(int(screenColor & 0xFF), int((screenColor >> 8) & 0xFF),
                  int((screenColor >> 16) & 0xFF));
}

uint32_t channelsToScreenColor(int red, int green, int blue) {
    return (uint32_t(blue) << 20) | (uint32_t(green) << 12) | (uint32_t(red) << 4);
}
