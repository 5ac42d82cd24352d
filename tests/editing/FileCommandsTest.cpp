/*
 * Tests the editor's file commands: New, Open, Save, Save As and Exit, the file named on the
 * command line, and, on Windows, sharing failures, non-ANSI names and the folder each dialog
 * starts in. Each test works in its own temporary folder. It answers the command's dialogs and
 * message boxes through a ModalDriver built before the command runs, then checks the table, the
 * file on disk, the remembered file name and the window caption. Saving writes to the chosen name
 * with the sequence extension forced on, while fileName and the caption keep the name as chosen.
 * Failure cases compare each box's title, text, icon, buttons and detail line.
 */
#include "EditorFixture.h"

#include "SequenceFile.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <utility>

#ifdef _WIN32
#include "WindowsApi.h"
#endif

namespace {

// Caption when no file is named; captionFor adds the file's native-separator path in parentheses.
const QString PLAIN_CAPTION = "USB LumaStrand - Sequence Creator v1.11";

QByteArray readFile(const QString& path) {
    QFile file(path);
    // A missing or unreadable file reads as empty, so comparisons against it simply fail.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // An ASSERT in a void helper returns only from the helper; the calling test continues and
    // fails at its later checks.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A sequence file with `count` on its third line, slot 0 LED 0 red.
QByteArray sequenceFile(int count) {
    // Header lines end in CR LF; OpenReadsAnyNameAndSaveWritesBesideIt compares a saved file to
    // this text byte for byte.
    QByteArray text = "LumaStrand Octet Sequence\r\nVersion: Simple Sequence Format\r\n";
    // The count is written as given, even out of range, so the failing-open cases can use 0 and
    // 77.
    text += "Active Slots: " + QByteArray::number(count) + "\r\n";
    // One line per slot, its number zero-padded to two digits; only slot 0 gets the non-zero
    // colour string.
    for (int slot = 0; slot < int(SLOT_COUNT); ++slot)
        text += QString("slot %1 3 5 - %2\r\n")
                    .arg(slot, 2, 10, QChar('0'))
                    .arg(slot == 0 ? "F00000000000000000000000" : "000000000000000000000000")
                    .toLatin1();
    // The file ends with an empty line.
    return text + "\r\n";
}

class FileCommandsTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        // Without a temporary folder no test can run, so setup stops here.
        ASSERT_TRUE(folder.isValid());
    }

    QString path(const QString& name) const { return folder.filePath(name); }
    std::string caption() const { return form->windowTitle().toStdString(); }
    static std::string captionFor(const QString& file) {
        return (PLAIN_CAPTION + " (" + QDir::toNativeSeparators(file) + ")").toStdString();
    }
    // Names the current file directly and refreshes the caption, without touching the disk.
    void name(const QString& file) {
        form->fileName = file.toStdString();
        form->updateCaption();
    }
    // Exactly one window must appear, and it must be a plain error box with only OK.
    void expectErrorBox(const ModalDriver& driver, const QString& text) {
        ASSERT_EQ(driver.seen().size(), 1u);
        EXPECT_EQ(driver.seen()[0].title, "Error!");
        EXPECT_EQ(driver.seen()[0].text, text);
        EXPECT_EQ(driver.seen()[0].icon, QMessageBox::NoIcon);
        EXPECT_EQ(driver.seen()[0].buttons, QMessageBox::Ok);
    }

    // Removed together with its contents when the fixture is destroyed.
    QTemporaryDir folder;
};

TEST_F(FileCommandsTest, NewBlanksTheSequenceButKeepsCountCurrentSlotAndColours) {
    // Connected, so the preview report that New sends reaches the virtual device.
    connectDevice();
    // Every slot gets a colour, hold and fade, so a blank table differs from this one in every
    // slot.
    for (unsigned slot = 0; slot < SLOT_COUNT; ++slot) {
        sequenceTable.setColor(slot, slot % 8, 9, 9, 9);
        sequenceTable.setHold(slot, 3);
        sequenceTable.setFade(slot, 0xC);
    }
    sequenceTable.setColor(40, 0, 15, 15, 15);
    sequenceTable.selectCell(1, 1);
    sequenceTable.setActiveSlots(10);
    form->currentSlot = 40;
    form->leftRed = 11;
    name(path("old"));
    // Discards repaints caused by the setup above.
    takeRepaints();

    form->New1Click();

    // Expected result: a default table that keeps the active count of 10.
    SequenceTable blank;
    blank.setActiveSlots(10);
    EXPECT_TRUE(sameTable(sequenceTable, blank));
    EXPECT_EQ(form->currentSlot, 40);
    EXPECT_EQ(form->leftRed, 11);
    EXPECT_EQ(form->fileName, "");
    EXPECT_EQ(caption(), PLAIN_CAPTION.toStdString());
    EXPECT_GE(takeRepaints(), 1);
    // New sends exactly one preview, and every colour byte in it is zero.
    ASSERT_EQ(previews().size(), 1u);
    EXPECT_EQ(vdev::virtualDevice().shownColors(), (std::array<uint8_t, 24>{}));
}

TEST_F(FileCommandsTest, SaveAsForcesTheExtensionAndALaterSaveAsksNothing) {
    // Chosen without an extension; Save As must add it.
    const QString chosen = path("song");
    sequenceTable.setActiveSlots(3);
    {
        // Scoped, so the driver's destructor checks that the dialog opened before the file is
        // read.
        ModalDriver driver({ModalDriver::chooseFile(chosen)});
        form->SaveAs1Click();
        EXPECT_EQ(driver.seen().size(), 1u);
    }
    // Only the name with the forced extension is written, never the bare chosen name.
    EXPECT_FALSE(QFile::exists(chosen));
    EXPECT_TRUE(readFile(path("song.lsSeq")).contains("Active Slots: 3\r\n"));
    // The remembered name stays as chosen, without the extension.
    EXPECT_EQ(form->fileName, chosen.toStdString());
    EXPECT_EQ(caption(), captionFor(chosen));

    sequenceTable.setActiveSlots(12);
    {
        // No steps: any window that opens is closed and recorded, which fails the empty check.
        ModalDriver driver;
        form->Save1Click();
        EXPECT_TRUE(driver.seen().empty());
    }
    // Save derives the same file from the kept name and rewrites it with the new count.
    EXPECT_TRUE(readFile(path("song.lsSeq")).contains("Active Slots: 12\r\n"));
    EXPECT_EQ(caption(), captionFor(chosen));
}

TEST_F(FileCommandsTest, SaveOfAnUntitledSequenceIsSaveAs) {
    // A .txt extension is replaced, not added to: untitled.txt is saved as untitled.lsSeq.
    ModalDriver driver({ModalDriver::chooseFile(path("untitled.txt"))});
    form->Save1Click();
    EXPECT_TRUE(QFile::exists(path("untitled.lsSeq")));
    EXPECT_FALSE(QFile::exists(path("untitled.txt")));
    EXPECT_EQ(form->fileName, path("untitled.txt").toStdString());
}

TEST_F(FileCommandsTest, CancelledSaveAsChangesNothing) {
    name(path("kept"));
    // Closing the file dialog cancels Save As.
    ModalDriver driver({ModalDriver::closeWindow()});
    form->SaveAs1Click();
    EXPECT_EQ(driver.seen().size(), 1u);
    EXPECT_EQ(form->fileName, path("kept").toStdString());
    EXPECT_EQ(caption(), captionFor(path("kept")));
    // Nothing at all is written in the folder.
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

// One answer to the replace question, and whether the old file ends up overwritten.
struct ReplaceCase {
    const char* name;
    ModalDriver::Step answer;
    bool replaced;
};

TEST_F(FileCommandsTest, SaveAsOntoAnExistingFileAsksFirst) {
    // Both ways of declining keep the old file and the old name.
    const ReplaceCase cases[] = {
        {"Cancel", ModalDriver::press(QMessageBox::Cancel), false},
        {"closed", ModalDriver::closeWindow(), false},
        {"OK", ModalDriver::press(QMessageBox::Ok), true},
    };
    const QString target = path("song.lsSeq");
    for (const ReplaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case restores the old file and name, because the OK case overwrites both.
        writeFile(target, "old content");
        name(path("before"));
        {
            // Chosen without an extension, yet the question is asked because song.lsSeq already
            // exists.
            ModalDriver driver({ModalDriver::chooseFile(path("song")), c.answer});
            form->SaveAs1Click();
            ASSERT_EQ(driver.seen().size(), 2u);
            EXPECT_EQ(driver.seen()[1].title, "Notice");
            EXPECT_EQ(driver.seen()[1].text, "Do you wish to replace existing file?");
            EXPECT_EQ(driver.seen()[1].icon, QMessageBox::Question);
            EXPECT_EQ(driver.seen()[1].buttons, QMessageBox::Ok | QMessageBox::Cancel);
        }
        // A replaced file starts with the format's first header line; the old content does not.
        EXPECT_EQ(readFile(target).startsWith("LumaStrand Octet Sequence"), c.replaced);
        const QString expectedName = c.replaced ? path("song") : path("before");
        EXPECT_EQ(form->fileName, expectedName.toStdString());
        EXPECT_EQ(caption(), captionFor(expectedName));
    }
}

// song.txt exists but the write goes to song.lsSeq, which does not, so no question is asked and
// song.txt stays as it was.
TEST_F(FileCommandsTest, SaveAsAsksAboutTheForcedNameOnly) {
    writeFile(path("song.txt"), "not a sequence");
    ModalDriver driver({ModalDriver::chooseFile(path("song.txt"))});
    form->SaveAs1Click();
    EXPECT_EQ(driver.seen().size(), 1u);
    EXPECT_EQ(readFile(path("song.txt")), "not a sequence");
    EXPECT_TRUE(QFile::exists(path("song.lsSeq")));
    // The caption shows the name as chosen, .txt included.
    EXPECT_EQ(caption(), captionFor(path("song.txt")));
}

TEST_F(FileCommandsTest, OpenReadsAnyNameAndSaveWritesBesideIt) {
    // A .txt name holding a count of 10; Open reads it whatever its extension.
    writeFile(path("x.txt"), sequenceFile(10));
    form->currentSlot = 40;
    // The current slot and selection set here must survive the open.
    sequenceTable.selectCell(4, 4);
    takeRepaints();
    {
        ModalDriver driver({ModalDriver::chooseFile(path("x.txt"))});
        form->Open1Click();
    }
    EXPECT_EQ(sequenceTable.getActiveSlots(), 10);
    // Slot 75 is read too, with the hold the file gives every slot.
    EXPECT_EQ(sequenceTable.getHold(75), 3);
    EXPECT_EQ(sequenceTable.displayColor(0, 0), 0xF0u);
    EXPECT_EQ(form->currentSlot, 40);
    EXPECT_EQ(sequenceTable.isSelected(4, 4), 1);
    EXPECT_EQ(form->fileName, path("x.txt").toStdString());
    EXPECT_EQ(caption(), captionFor(path("x.txt")));
    EXPECT_GE(takeRepaints(), 1);

    // Save after Open writes x.lsSeq beside x.txt, with exactly the bytes that were read, so the
    // format round-trips.
    form->Save1Click();
    EXPECT_EQ(readFile(path("x.lsSeq")), sequenceFile(10));
}

TEST_F(FileCommandsTest, CancelledOpenOnlyRepaints) {
    name(path("kept"));
    sequenceTable.setActiveSlots(9);
    // A copy to compare with after the cancelled open.
    const SequenceTable before = sequenceTable;
    takeRepaints();
    // Closing the file dialog cancels Open; the grid still repaints at least once.
    ModalDriver driver({ModalDriver::closeWindow()});
    form->Open1Click();
    EXPECT_EQ(driver.seen().size(), 1u);
    EXPECT_TRUE(sameTable(sequenceTable, before));
    EXPECT_EQ(caption(), captionFor(path("kept")));
    EXPECT_GE(takeRepaints(), 1);
}

// An open that must fail, and the error box it must show.
struct FailedOpenCase {
    const char* name;
    const char* file; // written with `count` on its third line unless `count` is negative
    int count;
    const char* message;
    const char* reason; // the system's, after the file's name below the message; or none
};

TEST_F(FileCommandsTest, FailedOpenShowsItsBoxAndChangesNothing) {
    // A missing file fails with the system's reason as detail; counts 0 and 77 both give the
    // active-slots message with no detail line.
    const FailedOpenCase cases[] = {
        {"missing", "missing.lsSeq", -1, "Error opening file!", "No such file or directory"},
        {"count 0", "zero.lsSeq", 0, "Error reading files -- too many active slots!", nullptr},
        {"count 77", "many.lsSeq", 77, "Error reading files -- too many active slots!", nullptr},
    };
    sequenceTable.setColor(1, 1, 3, 4, 5);
    sequenceTable.setActiveSlots(9);
    name(path("kept"));
    const SequenceTable before = sequenceTable;
    for (const FailedOpenCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The missing case writes nothing.
        if (c.count >= 0)
            writeFile(path(c.file), sequenceFile(c.count));
        takeRepaints();
        ModalDriver driver(
            {ModalDriver::chooseFile(path(c.file)), ModalDriver::press(QMessageBox::Ok)});
        form->Open1Click();
        ASSERT_EQ(driver.seen().size(), 2u);
        EXPECT_EQ(driver.seen()[1].title, "Error!");
        EXPECT_EQ(driver.seen()[1].text, c.message);
        EXPECT_EQ(driver.seen()[1].detail,
                  c.reason ? QDir::toNativeSeparators(path(c.file)) + ": " + c.reason : QString());
        EXPECT_TRUE(sameTable(sequenceTable, before));
        EXPECT_EQ(form->fileName, path("kept").toStdString());
        EXPECT_EQ(caption(), captionFor(path("kept")));
        // A failed open does not repaint the grid, unlike a cancelled one.
        EXPECT_EQ(takeRepaints(), 0);
    }
}

// The editor started with a file opens it as Open does; only the first argument counts, and one
// that looks like an option names no file.
TEST_F(FileCommandsTest, StartFileIsOpenedAsOpenWould) {
    // Two files with different counts show which argument was opened.
    writeFile(path("first.lsSeq"), sequenceFile(10));
    writeFile(path("second.lsSeq"), sequenceFile(20));
    takeRepaints();
    {
        ModalDriver driver;
        // The first element is the program name; only the element after it is opened.
        form->openStartFile({"lumastrand", path("first.lsSeq"), path("second.lsSeq")});
        EXPECT_TRUE(driver.seen().empty());
    }
    EXPECT_EQ(sequenceTable.getActiveSlots(), 10);
    EXPECT_EQ(sequenceTable.displayColor(0, 0), 0xF0u);
    EXPECT_EQ(caption(), captionFor(path("first.lsSeq")));
    EXPECT_GE(takeRepaints(), 1);

    // A name relative to the working folder is shown and kept in full.
    const QString oldFolder = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    form->openStartFile({"lumastrand", "second.lsSeq"});
    QDir::setCurrent(oldFolder);
    EXPECT_EQ(sequenceTable.getActiveSlots(), 20);
    // The stored name is the full path, not the relative argument.
    EXPECT_EQ(form->fileName, path("second.lsSeq").toStdString());

    // No argument, an empty one, and an option-like first argument each open no window and leave
    // the count at 20.
    for (const QStringList& ignored : {QStringList{"lumastrand"}, QStringList{"lumastrand", ""},
                                       QStringList{"lumastrand", "-x", path("first.lsSeq")}}) {
        SCOPED_TRACE(ignored.join(' ').toStdString());
        ModalDriver driver;
        form->openStartFile(ignored);
        EXPECT_TRUE(driver.seen().empty());
        EXPECT_EQ(sequenceTable.getActiveSlots(), 20);
    }
}

// Start-up open failures show the error box directly, with no file dialog before it.
TEST_F(FileCommandsTest, UnreadableStartFileShowsTheOpenBox) {
    sequenceTable.setActiveSlots(9);
    const SequenceTable before = sequenceTable;
    // The file dialog would step into a folder; a start file can name one.
    ASSERT_TRUE(QDir(folder.path()).mkdir("folder.lsSeq"));
    const FailedOpenCase cases[] = {
        {"missing", "missing.lsSeq", -1, "Error opening file!", "No such file or directory"},
        {"folder", "folder.lsSeq", -1, "Error opening file!", "Is a directory"},
        {"count 77", "many.lsSeq", 77, "Error reading files -- too many active slots!", nullptr},
    };
    for (const FailedOpenCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.count >= 0)
            writeFile(path(c.file), sequenceFile(c.count));
        // The only step: OK on the error box.
        ModalDriver driver({ModalDriver::press(QMessageBox::Ok)});
        form->openStartFile({"lumastrand", path(c.file)});
        expectErrorBox(driver, c.message);
        EXPECT_EQ(driver.seen()[0].detail,
                  c.reason ? QDir::toNativeSeparators(path(c.file)) + ": " + c.reason : QString());
        EXPECT_TRUE(sameTable(sequenceTable, before));
        // The caption stays plain, because this test never named a file.
        EXPECT_EQ(caption(), PLAIN_CAPTION.toStdString());
    }
}

// A write that fails says so, naming the file, and Save As then keeps the old name.
TEST_F(FileCommandsTest, FailedSaveAsShowsItsBoxAndKeepsTheName) {
    // A folder at the forced name of taken.txt, so writing there fails after the replace question.
    ASSERT_TRUE(QDir(folder.path()).mkdir("taken.lsSeq"));
    struct Case {
        const char* name;
        QString chosen;
        std::vector<ModalDriver::Step> steps;
        const char* reason;
    } cases[] = {
        {"folder missing",
         path("no/such/folder/song"),
         {ModalDriver::chooseFile(path("no/such/folder/song"))},
         "No such file or directory"},
        // The target exists, so the replace question comes first.
        {"target is a folder",
         path("taken.txt"),
         {ModalDriver::chooseFile(path("taken.txt")), ModalDriver::press(QMessageBox::Ok)},
         "Is a directory"},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        name(path("before"));
        // The error box comes after the given steps, so its index equals their count: 1 in the
        // first case, 2 in the second.
        const size_t boxIndex = c.steps.size();
        // Appended to the case's own steps; each case runs only once.
        c.steps.push_back(ModalDriver::press(QMessageBox::Ok));
        ModalDriver driver(c.steps);
        form->SaveAs1Click();
        ASSERT_EQ(driver.seen().size(), boxIndex + 1);
        EXPECT_EQ(driver.seen()[boxIndex].title, "Error!");
        // The name actually written: the chosen one with the sequence extension forced on, in
        // native separators.
        const QString written = QDir::toNativeSeparators(
            QString::fromStdString(withSequenceExtension(c.chosen.toStdString())));
        EXPECT_EQ(driver.seen()[boxIndex].text, "Error saving file " + written + "!");
        EXPECT_EQ(driver.seen()[boxIndex].detail, written + ": " + c.reason);
        // The old name is kept after the failed write.
        EXPECT_EQ(form->fileName, path("before").toStdString());
        EXPECT_EQ(caption(), captionFor(path("before")));
    }
}

TEST_F(FileCommandsTest, FailedSaveShowsItsBox) {
    // The named folder does not exist, so Save fails with no dialog first.
    name(path("gone/song"));
    ModalDriver driver({ModalDriver::press(QMessageBox::Ok)});
    form->Save1Click();
    const QString written = QDir::toNativeSeparators(path("gone/song.lsSeq"));
    expectErrorBox(driver, "Error saving file " + written + "!");
    EXPECT_EQ(driver.seen()[0].detail, written + ": No such file or directory");
    // Save keeps the name even when the write fails.
    EXPECT_EQ(form->fileName, path("gone/song").toStdString());
}

TEST_F(FileCommandsTest, ExitEndsTheEventLoopWithoutAQuestion) {
    // An unsaved edit, which would give a save-or-discard question something to ask about; none
    // may appear.
    sequenceTable.setColor(0, 0, 1, 1, 1);
    ModalDriver driver;
    // Exit runs from inside the event loop once exec() starts, as it would from the menu.
    QTimer::singleShot(0, form.get(), [this] { form->Exit1Click(); });
    // Should Exit not end the loop, this ends it with another code.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    // Five seconds; exit code 1 makes the check below fail.
    guard.start(5000);
    // Exit must end the loop with code 0.
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_TRUE(driver.seen().empty());
}

#ifdef _WIN32
// Another program holds the file open and shares it with no one: the save fails with the box,
// and the file keeps its contents.
TEST_F(FileCommandsTest, SaveOverAFileHeldOpenWithoutSharingShowsTheBoxAndLeavesIt) {
    writeFile(path("held.lsSeq"), "held contents");
    // Share mode 0: any other open of the file fails until this handle is closed.
    const HANDLE held = ::CreateFileW(reinterpret_cast<const wchar_t*>(path("held.lsSeq").utf16()),
                                      GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    name(path("held"));
    {
        ModalDriver driver({ModalDriver::press(QMessageBox::Ok)});
        form->Save1Click();
        const QString written = QDir::toNativeSeparators(path("held.lsSeq"));
        expectErrorBox(driver, "Error saving file " + written + "!");
        // Windows' own words for a file in use, whatever language the system speaks.
        EXPECT_TRUE(driver.seen()[0].detail.startsWith(written + ": "));
        // Something must follow the path and colon, whatever the reason's wording.
        EXPECT_GT(driver.seen()[0].detail.size(), written.size() + 2);
    }
    ::CloseHandle(held);
    EXPECT_EQ(readFile(path("held.lsSeq")), "held contents");
    // The held file is the only file in the folder, hidden ones included, so the failed save left
    // nothing behind.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"held.lsSeq"});
}

// The dialogs give names outside the ANSI code page: they are saved and opened as they are.
TEST_F(FileCommandsTest, NameOutsideTheAnsiCodePageSavesAndOpens) {
    // A name with non-ASCII Latin and CJK characters.
    const QString name = QString::fromUtf8(u8"Grüße-光");
    sequenceTable.setActiveSlots(7);
    {
        ModalDriver driver({ModalDriver::chooseFile(path(name))});
        form->SaveAs1Click();
        EXPECT_EQ(driver.seen().size(), 1u);
    }
    // Exactly one file, named with those characters intact plus the extension.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{name + ".lsSeq"});

    // Changed so that the open must bring the saved count of 7 back.
    sequenceTable.setActiveSlots(1);
    {
        ModalDriver driver({ModalDriver::chooseFile(path(name + ".lsSeq"))});
        form->Open1Click();
        EXPECT_EQ(driver.seen().size(), 1u);
    }
    EXPECT_EQ(sequenceTable.getActiveSlots(), 7);
    EXPECT_EQ(caption(), captionFor(path(name + ".lsSeq")));
}

// The dialogs, Export Animation's too, start in the current file's folder, else in the user's
// documents, never in the working folder (the program's own when it was started from a shortcut).
TEST_F(FileCommandsTest, DialogsStartInTheFilesFolderElseInDocuments) {
    // sub exists and gone does not, so one case's file has an existing folder and another's folder
    // is missing.
    ASSERT_TRUE(QDir(folder.path()).mkdir("sub"));
    // The fallback folder when there is no file or its folder is gone.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    struct Case {
        const char* name;
        QString file;
        QString folder;
    } cases[] = {
        {"untitled", "", documents},
        {"file in sub", path("sub/song.lsSeq"), path("sub")},
        {"folder gone", path("gone/song.lsSeq"), documents},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        name(c.file);
        // Every case checks the file dialog of each of the three commands.
        const std::pair<const char*, std::function<void()>> commands[] = {
            {"Open", [&] { form->Open1Click(); }},
            {"Save As", [&] { form->SaveAs1Click(); }},
            {"Export Animation", [&] { form->ExportAnimation1Click(); }},
        };
        for (const auto& [command, run] : commands) {
            SCOPED_TRACE(command);
            QString shown;
            // The step reads the folder the dialog starts in, then closes the dialog, which
            // cancels the command.
            ModalDriver driver({[&](QWidget* window) {
                shown = static_cast<QFileDialog*>(window)->directory().path();
                window->close();
            }});
            run();
            // QDir comparison treats different spellings of the same folder as equal.
            EXPECT_EQ(QDir(shown), QDir(c.folder)) << shown.toStdString();
        }
    }
}
#endif

} // namespace
