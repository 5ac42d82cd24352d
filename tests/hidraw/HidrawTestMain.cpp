// The entry point of the tests through the system's hidapi: the program starts itself again under
// umockdev's preload, which must be loaded first (before the sanitizer's runtime too, whose check
// of that order is turned off here, and whose leak check leaves out what GLib keeps), then runs
// the tests in user folders of its own.
#include "Application.h"
#include "HidrawLights.h"
#include "TemporaryFolder.h"

#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* PRELOAD = "libumockdev-preload.so.0";

std::string withOption(const char* variable, const std::string& option) {
    const char* value = std::getenv(variable);
    return value && *value ? option + ":" + value : option;
}

void startAgainPreloaded(char** argv) {
    const char* preload = std::getenv("LD_PRELOAD");
    if (preload && std::strstr(preload, "libumockdev-preload"))
        return;
    ::setenv("LD_PRELOAD", withOption("LD_PRELOAD", PRELOAD).c_str(), 1);
    ::setenv("ASAN_OPTIONS", withOption("ASAN_OPTIONS", "verify_asan_link_order=0").c_str(), 1);
    ::setenv("LSAN_OPTIONS",
             withOption("LSAN_OPTIONS", std::string("suppressions=") + GLIB_LEAKS).c_str(), 1);
    ::execv("/proc/self/exe", argv);
    // Not started again: the tests say why they cannot run.
}

} // namespace

int main(int argc, char** argv) {
    startAgainPreloaded(argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The tool keeps backups in the state folder: never the user's own.
    const TemporaryFolder user;
    const std::string runtime = (user.path() / "runtime").string();
    const std::string state = (user.path() / "state").string();
    ::mkdir(runtime.c_str(), 0700);
    ::mkdir(state.c_str(), 0700);
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    ::setenv("XDG_STATE_HOME", state.c_str(), 1);
    ::testing::InitGoogleTest(&argc, argv);
    Application application(argc, argv);
    return RUN_ALL_TESTS();
}
