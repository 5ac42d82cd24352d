/*
 * Picks the per-user folder for state kept between runs from environment variables, or an empty
 * path when none applies.
 */
#include "StateFolder.h"

#include <cstdlib>

namespace fs = std::filesystem;

namespace {

// Unset and empty variables both give an empty path, read by callers as absent.
fs::path fromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? fs::path(value) : fs::path();
}

} // namespace

fs::path stateFolder() {
#ifdef _WIN32
    const fs::path local = fromEnvironment("LOCALAPPDATA");
    return local.empty() ? local : local / "LumaStrand";
#else
    // The XDG rule: a relative XDG_STATE_HOME is to be ignored.
    fs::path state = fromEnvironment("XDG_STATE_HOME");
    if (state.empty() || state.is_relative()) {
        const fs::path home = fromEnvironment("HOME");
        if (home.empty())
            return {};
        state = home / ".local" / "state";
    }
    return state / "lumastrand";
#endif
}
