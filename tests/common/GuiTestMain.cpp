#include "Application.h"

#include <gtest/gtest.h>

// The entry point of both window test programs: the editor's own application object, so that an
// exception a handler lets escape behaves as in the editor.
int main(int argc, char** argv) {
    // The tests drive the windows themselves; they need no screen. Qt for Windows has no offscreen
    // platform, and its minimal one has the system's fonts only when asked. (Wine passes no QT_*
    // variables to Windows programs, so there it is always this choice.)
#ifdef _WIN32
    const char* const platform = "minimal:enable_fonts";
#else
    const char* const platform = "offscreen";
#endif
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", platform);
    ::testing::InitGoogleTest(&argc, argv);
    Application application(argc, argv);
    return RUN_ALL_TESTS();
}
