// The editor's Connect, Upload and Download through the system's hidapi.
#include "HidrawFixture.h"
#include "Sequencetable.h"
#include "SlotRecord.h"
#include "Unit1.h"
#include "WorkedExample.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace {

// Builds a fresh TForm1 for each test, publishes it through Form1 and resets the shared sequence
// table, so one test's data never reaches the next; a 20 ms timer closes any modal box and keeps
// its text.
class HidrawEditor : public HidrawTest<1> {
protected:
    void SetUp() override {
        HidrawTest<1>::SetUp();
        // When the base skipped or failed no lights exist, so no form is made.
        if (IsSkipped() || HasFatalFailure())
            return;
        sequenceTable = SequenceTable();
        activatedOnce = false;
        form = std::make_unique<TForm1>();
        Form1 = form.get();
        // A box would wait for the user: each one is noted and closed.
        QObject::connect(&boxCloser, &QTimer::timeout, [this] {
            if (QWidget* box = QApplication::activeModalWidget()) {
                if (const auto* message = qobject_cast<QMessageBox*>(box))
                    boxes.push_back(message->text());
                box->close();
            }
        });
        boxCloser.start(20);
    }
    void TearDown() override {
        // The timer stops first, and the form goes before Form1 is cleared and the lights are
        // destroyed.
        boxCloser.stop();
        form.reset();
        Form1 = nullptr;
        HidrawTest<1>::TearDown();
    }

    std::unique_ptr<TForm1> form;
    QTimer boxCloser;
    QStringList boxes;
};

TEST_F(HidrawEditor, ConnectsUploadsAndDownloads) {
    form->Button1Click();
    EXPECT_EQ(form->Button1->text(), "Opened Device!");
    EXPECT_EQ(form->device.path(), "/dev/hidraw0");

    // The table's slot is filled from exampleSlot's own fields, so after upload the light's memory
    // must match exampleSlot byte for byte.
    for (unsigned led = 0; led < LED_COUNT; ++led)
        sequenceTable.setColor(exampleSlotIndex, led, exampleSlot[redIndex(led)],
                               exampleSlot[greenIndex(led)], exampleSlot[blueIndex(led)]);
    sequenceTable.setHold(exampleSlotIndex, exampleSlot[HOLD_INDEX]);
    sequenceTable.setFade(exampleSlotIndex, exampleSlot[FADE_INDEX]);
    sequenceTable.setActiveSlots(12);
    form->uploadButtonClick();
    EXPECT_EQ(light().slot(exampleSlotIndex), exampleSlot);
    EXPECT_EQ(light().slotCount(), 12);
    EXPECT_TRUE(light().playing());

    sequenceTable = SequenceTable();
    // The table is emptied and slot 70 is written straight into the model, so download must fetch
    // both slots from the light.
    light().setSlot(70, exampleSlot);
    form->downloadButtonClick();
    EXPECT_EQ(slotRecordOf(sequenceTable, exampleSlotIndex), exampleSlot);
    EXPECT_EQ(slotRecordOf(sequenceTable, 70), exampleSlot);
    EXPECT_EQ(sequenceTable.getActiveSlots(), 12);
    // Any box the timer closed is listed in the failure message; none is expected.
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join('\n').toStdString();
}

} // namespace
