/*
 * Tests that each editing step is undone and redone as a whole, and that actions which are not
 * steps leave undo disabled. The fixture gives the light, a saved file and the editor three
 * different sequences, sets a file name, current slot, time code and left colour, and snapshots
 * the editor as an EditorState. Each StepCase makes one step; the test then compares the state
 * after undo and redo with the snapshots, ignoring the selection. Further tests check that undoing
 * a download leaves the light's memory unchanged, and that saving after undoing an open writes to
 * the earlier file name.
 */
#include "EditorFixture.h"

#include "GridGeometry.h"
#include "Reports.h"
#include "SequenceFile.h"
#include "SlotRecord.h"

#include <QComboBox>
#include <QTemporaryDir>
#include <functional>

using vdev::virtualDevice;

namespace {

// Left button only, as a painting stroke uses.
constexpr ShiftState LEFT{false, false, true, false};
constexpr int STEP_SLOT = 7;   // current while a step is made
constexpr int LATER_SLOT = 30; // current when it is undone

// What a step changes and undo must bring back: the sequence without the selection, which
// stays as it is, the file name, the caption and the grid's pixels.
struct EditorState {
    // The table keeps its selection, but comparisons go through withSelectionOf so the selection
    // is left out.
    SequenceTable table;
    std::string fileName;
    QString caption;
    QImage grid;
};

// The sequence of `table` with the selection of `selection`.
SequenceTable withSelectionOf(SequenceTable table, const SequenceTable& selection) {
    // Copies the selection of every cell of `selection` into the copy of `table`, so sameTable
    // then compares only the sequence.
    for (unsigned slot = 0; slot < SLOT_COUNT; ++slot)
        for (unsigned cell = 0; cell < CELL_COUNT; ++cell)
            if (selection.isSelected(slot, cell))
                table.selectCell(slot, cell);
            else
                table.deselectCell(slot, cell);
    return table;
}

class UndoTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        connectDevice();
        // The light holds one sequence, a file another, the editor a third under a name.
        const SequenceTable onLight = distinctSlotsTable(40);
        // The light holds a 40-slot sequence unlike the editor's, so a download visibly changes
        // it.
        for (unsigned slot = 0; slot < SLOT_COUNT; ++slot)
            virtualDevice().setSlot(slot, slotRecordOf(onLight, slot));
        virtualDevice().setSlotCount(40);
        openedFile = folder.filePath("opened.lsSeq");
        // The file to be opened holds exampleTable, distinct from the editor's patternedTable.
        ASSERT_TRUE(saveSequence(openedFile.toStdString(), exampleTable()));
        sequenceTable = patternedTable();
        sequenceTable.clearSelection();
        sequenceTable.selectCell(3, 1);
        sequenceTable.selectCell(50, 6);
        // The name has no extension; a later save writes to withSequenceExtension of it.
        form->fileName = folder.filePath("edited").toStdString();
        form->updateCaption();
        form->currentSlot = STEP_SLOT;
        // A time item is chosen so time strokes store a code, and the left colour is set so paint
        // strokes change cells.
        form->timeComboBox->setCurrentIndex(0xB);
        form->leftRed = 15;
        form->leftGreen = 1;
        form->leftBlue = 2;
    }

    EditorState state() const {
        return {sequenceTable, form->fileName, form->windowTitle(), grabGrid()};
    }

    // After undo or redo the current slot is expected back at STEP_SLOT, although the test moves
    // it to LATER_SLOT first.
    void expectState(const EditorState& expected, const char* when) const {
        SCOPED_TRACE(when);
        EXPECT_TRUE(sameTable(sequenceTable, withSelectionOf(expected.table, sequenceTable)));
        EXPECT_EQ(form->fileName, expected.fileName);
        EXPECT_EQ(form->windowTitle(), expected.caption);
        EXPECT_EQ(form->currentSlot, STEP_SLOT);
        EXPECT_TRUE(grabGrid() == expected.grid) << "the grid shows another picture";
    }

    // First point presses, the rest move, then release: the whole stroke must be one undo step.
    void stroke(int row, std::initializer_list<int> slots) {
        bool first = true;
        for (int slot : slots) {
            const QPoint p = gridPoint(slot, row);
            if (first)
                form->PaintBox1MouseDown(LEFT, p.x(), p.y());
            else
                form->PaintBox1MouseMove(LEFT, p.x(), p.y());
            first = false;
        }
        form->PaintBox1MouseUp();
    }

    QTemporaryDir folder;
    QString openedFile;
};

// Declared early so StepCase can hold a function taking StepTest.
class StepTest;

struct StepCase {
    const char* name;
    const char* stepName;
    // Strokes and New clear the selection, and undo leaves it so: they start with none, so that
    // the grid's pictures compare whole.
    bool selection;
    // Makes the step on the fixture.
    std::function<void(StepTest&)> make;
};

std::ostream& operator<<(std::ostream& out, const StepCase& c) {
    return out << c.name;
}

// The using declarations make the fixture's protected members public, so the case lambdas can
// reach them.
class StepTest : public UndoTest, public ::testing::WithParamInterface<StepCase> {
public:
    using UndoTest::form;
    using UndoTest::openedFile;
    using UndoTest::stroke;
};

const StepCase STEP_CASES[] = {
    {"PaintStroke", "Paint", false,
     [](StepTest& t) {
         t.stroke(2, {3, 4, 5, 9});
     }},
    {"TimeStroke", "Set Time", false,
     [](StepTest& t) {
         t.stroke(HOLD_ROW, {3, 4, 5});
     }},
    {"ApplyMainColor", "Apply Main Color", true,
     [](StepTest& t) { t.form->applyToSelectedButtonClick(); }},
    {"MakeLastSlot", "Make Last Slot", true,
     [](StepTest& t) { t.form->markAsLastSlotButtonClick(); }},
    {"New", "New", false, [](StepTest& t) { t.form->New1Click(); }},
    {"Open", "Open", true,
     [](StepTest& t) {
         // Answers the file dialog with openedFile.
         ModalDriver driver({ModalDriver::chooseFile(t.openedFile)});
         t.form->Open1Click();
     }},
    {"Download", "Download", true, [](StepTest& t) { t.form->downloadButtonClick(); }},
};

// Makes the step, then checks undo and redo labels and state, and that a new change after undo
// drops the redo.
TEST_P(StepTest, IsUndoneAndRedoneWhole) {
    if (!GetParam().selection)
        sequenceTable.clearSelection();
    const EditorState before = state();
    GetParam().make(*this);
    const EditorState after = state();
    // Fails early if the step changed neither the sequence nor the file name.
    ASSERT_FALSE(sameTable(after.table, withSelectionOf(before.table, after.table)) &&
                 after.fileName == before.fileName)
        << "the step changed nothing";
    EXPECT_EQ(form->Undo1->text().toStdString(), std::string("&Undo ") + GetParam().stepName);
    EXPECT_TRUE(form->Undo1->isEnabled());
    EXPECT_FALSE(form->Redo1->isEnabled());

    form->currentSlot = LATER_SLOT;
    form->Undo1->trigger();
    expectState(before, "undone");
    // If Undo is still enabled after one undo, the step was recorded in more than one piece.
    EXPECT_FALSE(form->Undo1->isEnabled()) << "the stroke was more than one step";
    EXPECT_EQ(form->Undo1->text(), "&Undo");
    EXPECT_EQ(form->Redo1->text().toStdString(), std::string("&Redo ") + GetParam().stepName);

    form->currentSlot = LATER_SLOT;
    form->Redo1->trigger();
    expectState(after, "redone");
    EXPECT_FALSE(form->Redo1->isEnabled());

    // A new change after an undo drops the step that could have been redone.
    form->Undo1->trigger();
    // Make Last Slot with current slot 60 is the new change; undoing it restores the state before
    // the original step, once the current slot is put back.
    form->currentSlot = 60;
    form->markAsLastSlotButtonClick();
    EXPECT_FALSE(form->Redo1->isEnabled());
    EXPECT_EQ(form->Redo1->text(), "&Redo");
    EXPECT_EQ(form->Undo1->text(), "&Undo Make Last Slot");
    form->Undo1->trigger();
    form->currentSlot = STEP_SLOT;
    expectState(before, "the new change undone");
}

INSTANTIATE_TEST_SUITE_P(Undo, StepTest, ::testing::ValuesIn(STEP_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// Pick, Shift select, Select All, Swap, a wheel step and a number-band press must leave Undo
// disabled.
TEST_F(UndoTest, PickingSelectingAndMovingTheCurrentSlotAreNoSteps) {
    const QPoint cell = gridPoint(4, 2);
    form->PaintBox1MouseDown({false, true, true, false}, cell.x(), cell.y()); // pick
    form->PaintBox1MouseUp();
    form->PaintBox1MouseDown({true, false, true, false}, cell.x(), cell.y()); // select
    form->PaintBox1MouseUp();
    form->selectAllSlotsButtonClick();
    form->swapButtonClick();
    bool handled = false;
    form->FormMouseWheel(120, handled);
    const QPoint number = gridPoint(12, NUMBER_ROW);
    form->PaintBox1MouseDown(LEFT, number.x(), number.y());
    form->PaintBox1MouseUp();
    EXPECT_FALSE(form->Undo1->isEnabled());
}

TEST_F(UndoTest, UndoingADownloadLeavesTheLightAlone) {
    form->downloadButtonClick();
    // Snapshot of the light's memory after the download, to compare after the undo.
    std::vector<SlotData> memory;
    for (unsigned slot = 0; slot < SLOT_COUNT; ++slot)
        memory.push_back(virtualDevice().slot(slot));
    // Clears recorded traffic so only the messages caused by the undo are counted.
    virtualDevice().clearReceived();

    form->Undo1Click();

    for (unsigned slot = 0; slot < SLOT_COUNT; ++slot)
        EXPECT_EQ(virtualDevice().slot(slot), memory[slot]) << "slot " << slot;
    EXPECT_EQ(virtualDevice().slotCount(), 40);
    // The light only previews the current slot, as after any edit.
    ASSERT_EQ(virtualDevice().received().size(), 1u);
    EXPECT_EQ(virtualDevice().received()[0],
              showColorsRequest(previewColorsOf(sequenceTable, STEP_SLOT)));
}

// After undoing an open, the file name goes back to the edited name, so saving must not write over
// the opened file.
TEST_F(UndoTest, SaveAfterUndoingAnOpenWritesTheOldSequenceToItsOwnFile) {
    const SequenceTable edited = sequenceTable;
    const std::string editedName = form->fileName;
    {
        ModalDriver driver({ModalDriver::chooseFile(openedFile)});
        form->Open1Click();
    }
    ASSERT_EQ(form->fileName, openedFile.toStdString());
    form->Undo1Click();
    form->Save1Click();

    SequenceTable opened, saved;
    ASSERT_EQ(loadSequence(openedFile.toStdString(), opened), LoadResult::ok);
    EXPECT_TRUE(sameTable(opened, exampleTable())) << "the opened file was written over";
    // The save goes to the edited name with the sequence extension added, and holds the sequence
    // from before the open.
    ASSERT_EQ(loadSequence(withSequenceExtension(editedName), saved), LoadResult::ok);
    EXPECT_TRUE(sameTable(saved, withSelectionOf(edited, saved)));
}

} // namespace
