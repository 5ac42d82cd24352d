#include "Application.h"
#include "DisplayCheck.h"
#include "DisplayConnection.h"
#include "StandardOptions.h"
#include "Unit1.h"
#include "Unit2.h"

#include <QTimer>
#include <cstdio>
#include <optional>
#include <string>

int main(int argc, char** argv) {
    // Answered before anything else, so that they work where no window could open.
    if (const std::optional<std::string> answer = standardOptionAnswer(argc, argv)) {
        std::fputs(answer->c_str(), stdout);
        return 0;
    }
    if (!displayAvailable()) {
        std::fputs(NO_DISPLAY_MESSAGE, stderr);
        return 1;
    }
    if (const std::string message = unreachableDisplayMessage(); !message.empty()) {
        std::fputs(message.c_str(), stderr);
        return 1;
    }
    Application application(argc, argv);
    // Lets Wayland desktops match the window to the installed menu entry and its icon.
    QGuiApplication::setDesktopFileName("com.example.LumaStrand");
    try {
        Form1 = new TForm1;
        Form2 = new TForm2(Form1);
        Form1->show();
        // From the event loop, so that a box about the file opens over the shown window.
        QTimer::singleShot(0, Form1, [] { Form1->openStartFile(QCoreApplication::arguments()); });
        runKeepingUnsavedWork(*Form1);
    } catch (...) {
        showCurrentException();
    }
    // The About window is a child of the main window; it goes first so Form2 never dangles.
    delete Form2;
    Form2 = nullptr;
    delete Form1;
    Form1 = nullptr;
    return 0;
}
