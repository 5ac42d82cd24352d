/*
 * On Unix other than Apple and Android, a non-empty platform or display variable counts as a
 * display. Elsewhere the check always passes.
 */
#include "DisplayCheck.h"

#include <cstdlib>

const char* const NO_DISPLAY_MESSAGE =
    "lumastrand: no graphical display found (neither DISPLAY nor WAYLAND_DISPLAY is set); start "
    "it from a desktop session, or set QT_QPA_PLATFORM=offscreen to run it without a display\n";

namespace {

// maybe_unused because the other platforms compile no caller.
[[maybe_unused]] bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

} // namespace

bool displayAvailable() {
#if defined(__unix__) && !defined(__APPLE__) && !defined(__ANDROID__)
    return isSet("QT_QPA_PLATFORM") || isSet("DISPLAY") || isSet("WAYLAND_DISPLAY");
#else
    return true;
#endif
}
