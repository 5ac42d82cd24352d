// An editor that makes unsaved work and then runs to its end as the program does, for the tests
// of what is kept when it ends. Arguments: FOLDER MODE DELAY_MS, where MODE is "exit" (File,
// Exit once running), "saved" (Save first, then Exit) or "wait" (until a signal ends it). It
// saves the work it made as FOLDER/expected.lsSeq and prints "ready" once it runs.
#include "Application.h"
#include "SequenceFile.h"
#include "Sequencetable.h"
#include "Unit1.h"

#include <QTimer>
#include <chrono>
#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 4)
        return 2;
    const std::string folder = argv[1];
    const std::string mode = argv[2];
    Application application(argc, argv);
    TForm1 form;
    Form1 = &form;
    form.unsavedDelay = std::chrono::milliseconds(std::stoi(argv[3]));
    form.show();

    form.fileName = folder + "/work";
    form.updateCaption();
    form.currentSlot = 9;
    form.markAsLastSlotButtonClick();
    sequenceTable.selectCell(2, 3);
    form.leftRed = 15;
    form.leftGreen = 4;
    form.leftBlue = 1;
    form.applyToSelectedButtonClick();
    if (!saveSequence(folder + "/expected.lsSeq", sequenceTable))
        return 3;
    if (mode == "saved")
        form.Save1Click();

    // From inside the event loop, where the signals are watched.
    QTimer::singleShot(0, [] {
        std::puts("ready");
        std::fflush(stdout);
    });
    if (mode != "wait")
        QTimer::singleShot(0, &form, [&form] { form.Exit1Click(); });
    runKeepingUnsavedWork(form);
    Form1 = nullptr;
    return 0;
}
