#include "FormFixture.h"

#include "LampRow.h"
#include "PreviewWindow.h"
#include "Sequencetable.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>

namespace {

using std::chrono::milliseconds;

// The fixture's show made to flash: white and blue 0.1 s each, five blinks a second.
void makeFlashing(SequenceTable& table) {
    for (unsigned led = 0; led < CELL_COUNT; ++led)
        table.setColor(0, led, 15, 15, 15);
    table.setHold(0, 1);
    table.setFade(0, 0);
    table.setHold(1, 1);
    table.setFade(1, 0);
}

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

    makeFlashing(sequenceTable);
    preview->sequenceChanged();
    EXPECT_FALSE(preview->warningLabel()->isHidden());
    EXPECT_TRUE(preview->warningLabel()->text().contains(QString("slots 0\u20131")))
        << preview->warningLabel()->text().toStdString();
}

// The window lays itself out again when the warning comes and goes: the lamps keep their row
// of the dark background, and the time and the slot are drawn below it, not over it.
TEST_F(PreviewFixture, TheWarningComingAndGoingOverlapsNothing) {
    PreviewWindow* preview = open();
    QCoreApplication::processEvents();
    const QColor dark = preview->lampRow()->palette().color(QPalette::Window);
    auto expectNothingOverlaps = [&](const char* when) {
        QCoreApplication::processEvents();
        const QImage window = preview->grab().toImage();
        const QRect lamps(preview->lampRow()->mapTo(preview, QPoint(0, 0)),
                          preview->lampRow()->size());
        ASSERT_TRUE(QRect(QPoint(0, 0), window.size()).contains(lamps)) << when;
        // The lamp row's left margin, between its edge and the first lamp, is dark all down.
        for (int y = lamps.top(); y <= lamps.bottom(); ++y)
            EXPECT_EQ(window.pixelColor(lamps.left() + 2, y), dark) << when << " row " << y;
        for (QWidget* below : {static_cast<QWidget*>(preview->timeLabel()),
                               static_cast<QWidget*>(preview->slotLabel()),
                               static_cast<QWidget*>(preview->playButton()),
                               static_cast<QWidget*>(preview->warningLabel())}) {
            if (below->isHidden())
                continue;
            const QRect place(below->mapTo(preview, QPoint(0, 0)), below->size());
            EXPECT_GT(place.top(), lamps.bottom()) << when;
            EXPECT_LE(place.bottom(), window.height() - 1) << when;
            // The label's text shows on the window's own background, not the lamps' black.
            EXPECT_NE(window.pixelColor(place.center().x(), place.top()), dark) << when;
        }
    };
    expectNothingOverlaps("without the warning");

    makeFlashing(sequenceTable);
    preview->sequenceChanged();
    ASSERT_FALSE(preview->warningLabel()->isHidden());
    expectNothingOverlaps("with the warning");

    sequenceTable.setHold(0, 4);
    sequenceTable.setHold(1, 4);
    preview->sequenceChanged();
    ASSERT_TRUE(preview->warningLabel()->isHidden());
    expectNothingOverlaps("after the warning went");
}

struct BoxSeen {
    bool shown = false;
    QString text, informativeText;
};

// Exports as the menu does once a file is chosen, answering the box that comes up.
BoxSeen exportTo(TForm1& form, const std::string& path) {
    BoxSeen seen;
    QTimer closer; // owned here, so that it cannot fire after this function
    closer.setSingleShot(true);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            seen = {true, box->text(), box->informativeText()};
            box->accept();
        }
    });
    closer.start(0);
    form.exportAnimationTo(path);
    return seen;
}

TEST_F(PreviewFixture, ExportsTheRoundAsAGif) {
    const QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const std::string folder = scratch.path().toStdString() + "/";
    const std::string path = folder + "preview-export.gif";
    EXPECT_FALSE(exportTo(*form, path).shown); // a steady show: no warning
    FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    char magic[6] = {};
    EXPECT_EQ(std::fread(magic, 1, 6, file), 6u);
    std::fclose(file);
    EXPECT_EQ(std::string(magic, 6), "GIF89a");
}

// A file that cannot be written: the box names it as the system shows paths and says why.
TEST_F(PreviewFixture, AFailedExportSaysWhy) {
    const QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const std::string folder = scratch.path().toStdString() + "/";
    ASSERT_TRUE(QFile(QString::fromStdString(folder + "plain")).open(QIODevice::WriteOnly));
    ASSERT_TRUE(QDir().mkdir(QString::fromStdString(folder + "folder.gif")));
    std::vector<std::pair<std::string, QString>> cases = {
        {folder + "no-such-folder/x.gif", "No such file or directory"},
    };
#ifndef _WIN32
    // The reasons as POSIX systems give them; a device is never replaced by a file, nor
    // written into as one.
    cases.push_back({folder + "plain/x.gif", "Not a directory"});
    cases.push_back({folder + "folder.gif", "Is a directory"});
    if (QFile::exists("/dev/full"))
        cases.push_back({"/dev/full", "Invalid argument"});
#endif
    for (const auto& [path, reason] : cases) {
        const BoxSeen seen = exportTo(*form, path);
        ASSERT_TRUE(seen.shown) << path;
        EXPECT_EQ(seen.text, "Error saving file " +
                                 QDir::toNativeSeparators(QString::fromStdString(path)) + "!");
        EXPECT_EQ(seen.informativeText,
                  QDir::toNativeSeparators(QString::fromStdString(path)) + ": " + reason);
    }
    EXPECT_EQ(
        QDir(scratch.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        (QStringList{"folder.gif", "plain"}));
}

// Export Animation starts in the sequence file's folder with its name as a GIF; when that folder
// is gone, in the documents folder with the file's name; without a file, there as "sequence".
TEST_F(PreviewFixture, ExportStartsBesideTheFileWithItsName) {
#ifdef _WIN32
    GTEST_SKIP()
        << "on Windows the dialogs' start folder is the Documents folder the system names; "
           "FileCommandsTest checks Export's start there";
#endif
    const QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString folder = scratch.path();
    // A home of the test's own, whose documents folder exists.
    const QByteArray home = qgetenv("HOME"), config = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", (folder + "/home").toUtf8());
    qputenv("XDG_CONFIG_HOME", (folder + "/home/.config").toUtf8());
    const QString documents = folder + "/home/Documents";
    ASSERT_TRUE(QDir().mkpath(documents));
    const std::tuple<QString, QString, QString> cases[] = {
        {folder + "/party.lsSeq", folder, "party.gif"},
        {folder + "/two.dots.lsSeq", folder, "two.dots.gif"},
        {folder + "/gone/party.lsSeq", documents, "party.gif"},
        {"", documents, "sequence.gif"},
    };
    for (const auto& [file, start, suggested] : cases) {
        form->fileName = file.toStdString();
        form->prepareExportDialog();
        EXPECT_EQ(QDir(form->ExportDialog1->directory()).absolutePath(), QDir(start).absolutePath())
            << file.toStdString();
        const QStringList chosen = form->ExportDialog1->selectedFiles();
        const QString selection = chosen.isEmpty() ? QString() : chosen.first();
        const QString name =
            selection.startsWith(start + "/") ? selection.mid(start.size() + 1) : QString();
        EXPECT_EQ(name, suggested) << file.toStdString() << " selected " << selection.toStdString();
    }
    qputenv("HOME", home);
    qputenv("XDG_CONFIG_HOME", config);
}

// The export warns of flashing as render does, and says nothing of a steady show.
TEST_F(PreviewFixture, ExportWarnsOfFlashing) {
    EXPECT_TRUE(form->animationFlashWarning().isEmpty());
    makeFlashing(sequenceTable);
    const QString warning = form->animationFlashWarning();
    EXPECT_TRUE(warning.contains(QString("slots 0\u20131"))) << warning.toStdString();
    EXPECT_TRUE(warning.contains("estimate")) << warning.toStdString();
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
