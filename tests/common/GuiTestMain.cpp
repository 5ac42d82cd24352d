#include "Application.h"

#include <gtest/gtest.h>

// The entry point of both window test programs: the editor's own application object, so that an
// exception a handler lets escape behaves as in the editor.
int main(int argc, char** argv) {
    // The tests drive the windows themselves; they need no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    Application application(argc, argv);
    return RUN_ALL_TESTS();
}
