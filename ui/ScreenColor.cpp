/*
 * Unpacks the low three bytes into red, green and blue and ignores the top byte.
 */
#include "ScreenColor.h"

QColor fromScreenColor(uint32_t color) {
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}
