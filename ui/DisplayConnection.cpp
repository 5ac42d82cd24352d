#include "DisplayConnection.h"

#include "Retry.h"

#include <cstdlib>
#include <string_view>
#include <vector>

// Set by the build where the toolkit opens X11 or Wayland displays and libxcb is linked.
#ifdef LUMASTRAND_CHECKS_DISPLAY
#include <cstdarg>
#include <dlfcn.h>
#include <xcb/xcb.h>
#endif

namespace {

#ifdef LUMASTRAND_CHECKS_DISPLAY

enum class Platform { x11, wayland, other };

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The platforms the toolkit may choose: those QT_QPA_PLATFORM lists (each may be followed by
// ":options"; the toolkit tries them in turn), else those the session's variables point to.
std::vector<Platform> candidatePlatforms() {
    std::vector<Platform> platforms;
    const std::string named = variable("QT_QPA_PLATFORM");
    if (!named.empty()) {
        size_t start = 0;
        while (start <= named.size()) {
            const size_t end = std::min(named.find(';', start), named.size());
            const std::string_view entry = std::string_view(named).substr(start, end - start);
            const std::string_view name = entry.substr(0, entry.find(':'));
            platforms.push_back(name == "xcb"                    ? Platform::x11
                                : name.substr(0, 7) == "wayland" ? Platform::wayland
                                                                 : Platform::other);
            start = end + 1;
        }
        return platforms;
    }
    if (!variable("WAYLAND_DISPLAY").empty() || variable("XDG_SESSION_TYPE") == "wayland")
        platforms.push_back(Platform::wayland);
    if (!variable("DISPLAY").empty())
        platforms.push_back(Platform::x11);
    return platforms;
}

bool x11Answers() {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answers;
}

// libwayland-client comes with the toolkit's Wayland plugin, which the program does not need;
// it is loaded only to try the connection. Without it the toolkit cannot use Wayland either.
bool waylandAnswers() {
    void* library = ::dlopen("libwayland-client.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return false;
    using Connect = void* (*)(const char*);
    using Disconnect = void (*)(void*);
    using LogHandler = void (*)(const char*, va_list);
    using SetLogHandler = void (*)(LogHandler);
    const auto connect = reinterpret_cast<Connect>(::dlsym(library, "wl_display_connect"));
    const auto disconnect = reinterpret_cast<Disconnect>(::dlsym(library, "wl_display_disconnect"));
    const auto setLogHandler =
        reinterpret_cast<SetLogHandler>(::dlsym(library, "wl_log_set_handler_client"));
    bool answers = false;
    if (connect && disconnect) {
        // The library's own complaint would be a second line; ours says it.
        if (setLogHandler)
            setLogHandler([](const char*, va_list) {});
        if (void* display = connect(nullptr)) {
            disconnect(display);
            answers = true;
        }
    }
    ::dlclose(library);
    return answers;
}

std::string describe(Platform platform) {
    if (platform == Platform::x11) {
        const std::string display = variable("DISPLAY");
        return display.empty() ? "X11, with DISPLAY not set" : "X11 display " + display;
    }
    const std::string display = variable("WAYLAND_DISPLAY");
    return "Wayland display " + (display.empty() ? std::string("wayland-0") : display);
}

#endif

} // namespace

std::string unreachableDisplayMessage() {
#ifdef LUMASTRAND_CHECKS_DISPLAY
    const std::vector<Platform> platforms = candidatePlatforms();
    std::string tried;
    for (const Platform platform : platforms) {
        if (platform == Platform::other)
            return {};
        // A display server under load refuses some quick connections; one refusal does not
        // mean that it cannot be reached. Three tries within about 200 ms.
        const auto answers = [platform] {
            return platform == Platform::x11 ? x11Answers() : waylandAnswers();
        };
        if (succeedsWithinAttempts(answers, 3, std::chrono::milliseconds(100)))
            return {};
        tried += (tried.empty() ? "" : ", ") + describe(platform);
    }
    if (tried.empty())
        return {};
    return "lumastrand: the graphical display cannot be reached (" + tried +
           "); start it from a desktop session, or set QT_QPA_PLATFORM=offscreen to run it "
           "without a display\n";
#else
    return {};
#endif
}
