/*
 * The function-local start is set once on the first call, and later calls subtract it from the
 * steady clock's now.
 */
#include "ClockSinceStart.h"

std::chrono::milliseconds millisecondsSinceStart() {
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 start);
}
