/*
 * These tests cover keeping unsaved work inside one editor. New, Open or Download each replace the
 * work, and the replaced work is kept as one copy; Restore brings it back with its name and
 * caption as a single undoable step. Work that is undone or saved is not kept. A copy deleted
 * while the restore list is open makes Open's error box appear and changes nothing. The delayed
 * keep writes one copy and rewrites it after a later change. The UnsavedWorkTest fixture gives
 * each test its own folder and a known piece of work, and restoreNewest drives the restore window.
 */
#include "EditorFixture.h"

#include "RestoreDialog.h"
#include "SequenceFile.h"
#include "SequenceText.h"
#include "SlotRecord.h"
#include "UnsavedSequences.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>
#include <functional>

using vdev::virtualDevice;

namespace {

std::string readFile(const std::string& path) {
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

// Restores the newest kept sequence, as chosen in the list, and gives what the list showed.
std::vector<QStringList> restoreNewest(TForm1& form) {
    std::vector<QStringList> rows;
    ModalDriver driver({[&rows](QWidget* window) {
        auto* dialog = qobject_cast<RestoreDialog*>(window);
        ASSERT_TRUE(dialog) << "expected the restore window";
        for (int i = 0; i < dialog->list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = dialog->list->topLevelItem(i);
            rows.push_back({item->text(0), item->text(1), item->text(2)});
        }
        dialog->accept();
    }});
    // trigger() runs the action's slot, and the modal window is handled inside it, so rows are
    // filled when it returns.
    form.RestoreUnsaved1->trigger();
    return rows;
}

// The editor with a folder of its own for unsaved work, and work in it: a named sequence with
// ten active slots and a coloured cell.
class UnsavedWorkTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        // The unsaved folder lies inside the temporary directory, so each test starts with an
        // empty list.
        form->unsavedFolder = (folder.filePath("unsaved")).toStdString();
        form->fileName = folder.filePath("work").toStdString();
        form->updateCaption();
    }

    // Marking slot 9 as last gives 10 active slots, which is the "10" the restore list must show.
    // The selection is cleared before the copy is taken.
    void makeWork() {
        form->currentSlot = 9;
        form->markAsLastSlotButtonClick();
        sequenceTable.selectCell(4, 4);
        form->applyToSelectedButtonClick();
        sequenceTable.clearSelection();
        work = sequenceTable;
    }

    std::vector<UnsavedSequence> kept() const {
        return UnsavedSequences(form->unsavedFolder).list();
    }

    QTemporaryDir folder;
    SequenceTable work;
};

struct Replacement {
    const char* name;
    std::function<void(UnsavedWorkTest&, TForm1&)> run;
};

std::ostream& operator<<(std::ostream& out, const Replacement& r) {
    return out << r.name;
}

class ReplaceTest : public UnsavedWorkTest, public ::testing::WithParamInterface<Replacement> {
public:
    using UnsavedWorkTest::folder;
};

const Replacement REPLACEMENTS[] = {
    {"New", [](UnsavedWorkTest&, TForm1& f) { f.New1Click(); }},
    {"Open",
     [](UnsavedWorkTest& t, TForm1& f) {
         // The cast is needed because the lambda receives an UnsavedWorkTest, whose folder is
         // protected; ReplaceTest makes it public.
         const QString other = static_cast<ReplaceTest&>(t).folder.filePath("other.lsSeq");
         ASSERT_TRUE(saveSequence(other.toStdString(), exampleTable()));
         // The driver answers the file dialog with the file just saved.
         ModalDriver driver({ModalDriver::chooseFile(other)});
         f.Open1Click();
     }},
    {"Download",
     [](UnsavedWorkTest&, TForm1& f) {
         f.Button1Click();
         f.downloadButtonClick();
     }},
};

TEST_P(ReplaceTest, KeepsTheWorkItReplacesAndRestoreBringsItBack) {
    makeWork();
    const std::string workName = form->fileName;
    const QString workCaption = form->windowTitle();
    GetParam().run(*this, *form);
    // If the replacement left the table unchanged, the restore checks below would prove nothing.
    ASSERT_FALSE(sameSequence(sequenceTable, work));

    const std::vector<UnsavedSequence> entries = kept();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].fileName, workName);
    EXPECT_EQ(readFile(entries[0].path.string()), formatSequence(work));

    // Kept so that Undo after Restore can be checked against the replacing sequence.
    const SequenceTable replaced = sequenceTable;
    const std::vector<QStringList> rows = restoreNewest(*form);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][1], QDir::toNativeSeparators(QString::fromStdString(workName)));
    EXPECT_EQ(rows[0][2], "10");
    EXPECT_TRUE(sameSequence(sequenceTable, work));
    EXPECT_EQ(form->fileName, workName);
    EXPECT_EQ(form->windowTitle(), workCaption);

    // Restore is a step of its own.
    EXPECT_EQ(form->Undo1->text(), "&Undo Restore");
    form->Undo1Click();
    EXPECT_TRUE(sameSequence(sequenceTable, replaced));
}

INSTANTIATE_TEST_SUITE_P(Unsaved, ReplaceTest, ::testing::ValuesIn(REPLACEMENTS),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UnsavedWorkTest, WorkThatIsUndoneOrSavedIsNotKept) {
    makeWork();
    // Two undos take back both steps of makeWork, the last-slot mark and the colour.
    form->Undo1Click();
    form->Undo1Click();
    EXPECT_FALSE(form->sequenceUnsaved());
    form->New1Click();
    form->fileName = folder.filePath("work").toStdString();
    makeWork();
    form->Save1Click();
    EXPECT_FALSE(form->sequenceUnsaved());
    // A keep asked for after Save must still write nothing, as the empty list after New shows.
    form->keepUnsavedWork();
    form->New1Click();
    EXPECT_TRUE(kept().empty());
}

// A kept copy that goes while the list is open gets Open's box, with the file and the reason.
TEST_F(UnsavedWorkTest, ACopyGoneFromUnderTheListGetsOpensBoxAndChangesNothing) {
    makeWork();
    form->keepUnsavedWork();
    ASSERT_EQ(kept().size(), 1u);
    const std::string copy = kept()[0].path.string();
    form->New1Click();
    const SequenceTable before = sequenceTable;
    ModalDriver driver({[&](QWidget* window) {
                            // The first handler deletes the copy between listing and accepting.
                            // The second presses OK on the error box that follows.
                            ASSERT_TRUE(std::filesystem::remove(copy));
                            static_cast<QDialog*>(window)->accept();
                        },
                        ModalDriver::press(QMessageBox::Ok)});
    form->RestoreUnsaved1->trigger();
    // seen() lists the windows in order: the restore list first, then the error box.
    ASSERT_EQ(driver.seen().size(), 2u);
    EXPECT_EQ(driver.seen()[1].text, "Error opening file!");
    EXPECT_EQ(driver.seen()[1].detail, QDir::toNativeSeparators(QString::fromStdString(copy)) +
                                           ": No such file or directory");
    EXPECT_TRUE(sameSequence(sequenceTable, before));
}

TEST_F(UnsavedWorkTest, WorkIsKeptTheDelayAfterItsLastChangeInOneCopy) {
    // A 20 ms delay lets the timed keep run while qWaitFor spins the event loop.
    form->unsavedDelay = std::chrono::milliseconds(20);
    makeWork();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !kept().empty(); }, 5000));
    EXPECT_EQ(readFile(kept()[0].path.string()), formatSequence(work));

    // A later change must rewrite the same copy, which is checked by content and then by count.
    form->currentSlot = 19;
    form->markAsLastSlotButtonClick();
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return readFile(kept()[0].path.string()) == formatSequence(sequenceTable); },
        5000));
    EXPECT_EQ(kept().size(), 1u) << "a later keep of the same work replaces its copy";
}

} // namespace
