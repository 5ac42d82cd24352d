#include "FormFixture.h"

#include "LampRow.h"
#include "PreviewWindow.h"
#include "Sequencetable.h"

#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>

namespace {

using std::chrono::milliseconds;

// The preview of a fresh window's sequence on a clock the test moves: slot 0 fades to red over
// 1 s and holds it 1 s, slot 1 is blue at once, held 1 s.
class PreviewFixture : public FormFixture {
protected:
    void SetUp() override {
        FormFixture::SetUp();
        sequenceTable.setActiveSlots(2);
        for (unsigned led = 0; led < CELL_COUNT; ++led) {
            sequenceTable.setColor(0, led, 15, 0, 0);
            sequenceTable.setColor(1, led, 0, 0, 15);
        }
        sequenceTable.setHold(0, 4);
        sequenceTable.setFade(0, 4);
        sequenceTable.setHold(1, 4);
        sequenceTable.setFade(1, 0);
        form->previewClock = [this] { return now; };
    }

    PreviewWindow* open() {
        form->PreviewSequence1Click();
        return form->previewWindow;
    }

    void at(int ms) {
        now = milliseconds(ms);
        form->previewWindow->refresh(); // the timer's work
    }

    // The colour at the middle of each lamp, as drawn.
    std::vector<QColor> lampColours() const {
        LampRow* row = form->previewWindow->lampRow();
        const QImage image = row->grab().toImage();
        std::vector<QColor> colours;
        for (int led = 0; led < 8; ++led)
            colours.push_back(image.pixelColor(lampRect(led, row->size()).center()));
        return colours;
    }

    void expectLamps(QColor colour) const {
        for (const QColor& shown : lampColours())
            EXPECT_EQ(shown, colour) << shown.name().toStdString();
    }

    milliseconds now{0};
};

TEST_F(PreviewFixture, OpensAWindowOfItsOwn) {
    const QSize size = form->size();
    PreviewWindow* preview = open();
    EXPECT_TRUE(preview->isWindow());
    EXPECT_TRUE(preview->isVisible());
    EXPECT_EQ(form->size(), size);
}

TEST_F(PreviewFixture, PlaysFromTheSlotBeforeAndPauseHolds) {
    PreviewWindow* preview = open();
    ASSERT_TRUE(preview->playing());
    EXPECT_TRUE(preview->frameTimer().isActive());
    expectLamps(QColor(0, 0, 255)); // slot 0 fades in from the last slot
    EXPECT_EQ(preview->timeLabel()->text(), "0:00.0 / 0:03.0");
    EXPECT_EQ(preview->slotLabel()->text(), "Slot 0");

    at(500);
    expectLamps(QColor(128, 0, 127));
    at(1500);
    expectLamps(QColor(255, 0, 0));
    EXPECT_EQ(preview->timeLabel()->text(), "0:01.5 / 0:03.0");
    at(2500);
    expectLamps(QColor(0, 0, 255));
    EXPECT_EQ(preview->slotLabel()->text(), "Slot 1");
    at(3500); // round again
    expectLamps(QColor(128, 0, 127));

    preview->playButton()->click();
    EXPECT_FALSE(preview->playing());
    EXPECT_FALSE(preview->frameTimer().isActive());
    EXPECT_EQ(preview->playButton()->text(), "Play");
    at(9000);
    expectLamps(QColor(128, 0, 127));

    preview->playButton()->click(); // on from where it stopped
    at(9500);
    expectLamps(QColor(255, 0, 0));
}

TEST_F(PreviewFixture, StepsBetweenSlotsRoundTheWrap) {
    PreviewWindow* preview = open();
    preview->pause();
    preview->nextButton()->click();
    EXPECT_EQ(preview->slotLabel()->text(), "Slot 1");
    EXPECT_EQ(preview->position(), milliseconds(2000));
    expectLamps(QColor(0, 0, 255));
    preview->nextButton()->click();
    EXPECT_EQ(preview->position(), milliseconds(0));
    EXPECT_EQ(preview->slotLabel()->text(), "Slot 0");
    preview->previousButton()->click();
    EXPECT_EQ(preview->position(), milliseconds(2000));
    EXPECT_FALSE(preview->playing());
}

TEST_F(PreviewFixture, OpensAtTheCurrentSlot) {
    form->currentSlot = 1;
    PreviewWindow* preview = open();
    EXPECT_EQ(preview->position(), milliseconds(2000));
    expectLamps(QColor(0, 0, 255));
}

TEST_F(PreviewFixture, AnEditWhilePausedShowsAtOnce) {
    PreviewWindow* preview = open();
    at(1500);
    preview->pause();
    expectLamps(QColor(255, 0, 0));
    form->New1Click(); // every slot black, hold 0 and fade 4
    expectLamps(QColor(0, 0, 0));
    EXPECT_EQ(preview->timeLabel()->text(), "0:01.5 / 0:02.0");
    EXPECT_FALSE(preview->frameTimer().isActive());
}

TEST_F(PreviewFixture, ASequenceThatTakesNoTimeIsAStillPicture) {
    PreviewWindow* preview = open();
    for (unsigned slot = 0; slot < 2; ++slot) {
        sequenceTable.setHold(slot, 0);
        sequenceTable.setFade(slot, 0);
    }
    preview->sequenceChanged();
    EXPECT_FALSE(preview->playing());
    EXPECT_FALSE(preview->frameTimer().isActive());
    expectLamps(QColor(0, 0, 255)); // the last slot stays lit
    EXPECT_EQ(preview->timeLabel()->text(), "0:00.0 / 0:00.0");
    preview->play();
    EXPECT_FALSE(preview->playing());
}

TEST_F(PreviewFixture, TheBarAndTheSpeed) {
    PreviewWindow* preview = open();
    preview->pause();
    preview->positionBar()->setValue(1200); // as a drag does
    EXPECT_EQ(preview->position(), milliseconds(1200));
    expectLamps(QColor(255, 0, 0));

    preview->speedBox()->setCurrentIndex(1);
    EXPECT_EQ(preview->speedBox()->currentText(), QString("10\u00D7"));
    preview->play();
    at(100); // a second of the show in a tenth
    EXPECT_EQ(preview->position(), milliseconds(2200));
    expectLamps(QColor(0, 0, 255));
}

TEST_F(PreviewFixture, NoTimerWhileHiddenAndAWarningWhileItMayFlash) {
    PreviewWindow* preview = open();
    EXPECT_TRUE(preview->warningLabel()->isHidden());
    preview->hide();
    EXPECT_FALSE(preview->frameTimer().isActive());
    preview->show();
    EXPECT_TRUE(preview->frameTimer().isActive());

    // White and blue 0.1 s each: five blinks a second.
    for (unsigned led = 0; led < CELL_COUNT; ++led)
        sequenceTable.setColor(0, led, 15, 15, 15);
    sequenceTable.setHold(0, 1);
    sequenceTable.setFade(0, 0);
    sequenceTable.setHold(1, 1);
    sequenceTable.setFade(1, 0);
    preview->sequenceChanged();
    EXPECT_FALSE(preview->warningLabel()->isHidden());
    EXPECT_TRUE(preview->warningLabel()->text().contains(QString("slots 0\u20131")))
        << preview->warningLabel()->text().toStdString();
}

TEST_F(PreviewFixture, ExportsTheRoundAsAGif) {
    const std::string path = ::testing::TempDir() + "preview-export.gif";
    ASSERT_TRUE(form->exportAnimation(path));
    FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    char magic[6] = {};
    EXPECT_EQ(std::fread(magic, 1, 6, file), 6u);
    std::fclose(file);
    EXPECT_EQ(std::string(magic, 6), "GIF89a");
    std::remove(path.c_str());
    EXPECT_FALSE(form->exportAnimation(::testing::TempDir() + "no-such-folder/x.gif"));
}

TEST(PreviewTime, ShowsTenthsForShortRounds) {
    const std::tuple<long long, bool, const char*> cases[] = {
        {0, true, "0:00.0"},   {950, true, "0:00.9"},  {9999, true, "0:09.9"},
        {1500, false, "0:01"}, {65000, false, "1:05"}, {600000, false, "10:00"},
    };
    for (const auto& [ms, tenths, text] : cases)
        EXPECT_EQ(minutesAndSeconds(milliseconds(ms), tenths), QString(text)) << ms;
}

} // namespace
