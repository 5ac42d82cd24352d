#include "Unit1.h"

#include "Sequencetable.h"

#include <QMenu>
#include <QMenuBar>

// The Edit menu's groups, top to bottom with a separator between them: Undo and Redo; Generate
// Pattern; Copy and Paste Show Code; Restore Unsaved Sequence. Each group's entries are made by
// the file of its feature; add a group here in that order, after Edit1->addSeparator().
void TForm1::createEditMenu() {
    Edit1 = MainMenu1->addMenu(QStringLiteral("&Edit"));
    addUndoEntries();
}

void TForm1::addUndoEntries() {
    Undo1 = Edit1->addAction(QString());
    Redo1 = Edit1->addAction(QString());
    connect(Undo1, &QAction::triggered, this, [this] { Undo1Click(); });
    connect(Redo1, &QAction::triggered, this, [this] { Redo1Click(); });
    updateUndoEntries();
}

void TForm1::updateUndoEntries() {
    const QString undoName = QString::fromStdString(history.undoName());
    const QString redoName = QString::fromStdString(history.redoName());
    Undo1->setText(undoName.isEmpty() ? QStringLiteral("&Undo") : "&Undo " + undoName);
    Redo1->setText(redoName.isEmpty() ? QStringLiteral("&Redo") : "&Redo " + redoName);
    Undo1->setEnabled(history.canUndo());
    Redo1->setEnabled(history.canRedo());
}

void TForm1::changeSequence(const QString& stepName, const std::function<void()>& change) {
    if (strokeOpen && !strokeStart)
        strokeStart = sequenceTable;
    const SequenceTable before = strokeOpen ? *strokeStart : sequenceTable;
    const std::string fileNameBefore = fileName;
    change();
    if (strokeOpen && strokeRecorded) {
        history.replaceNewest(before, sequenceTable);
    } else {
        const bool recorded = history.record(stepName.toStdString(), before, sequenceTable,
                                             fileNameBefore, fileName, currentSlot);
        strokeRecorded = strokeOpen && recorded;
    }
    updateUndoEntries();
    repaintGrid();
}

void TForm1::startStroke() {
    strokeOpen = true;
    strokeStart.reset();
    strokeRecorded = false;
}

void TForm1::endStroke() {
    strokeOpen = false;
    strokeStart.reset();
    strokeRecorded = false;
}

// The step's slot becomes current, so that the user sees what changed; the selection stays.
void TForm1::restoreStep(int slot) {
    currentSlot = slot;
    updateCaption();
    updateUndoEntries();
    previewSlot(currentSlot);
    repaintGrid();
}

void TForm1::Undo1Click() {
    const int slot = history.undo(sequenceTable, fileName);
    if (slot >= 0)
        restoreStep(slot);
}

void TForm1::Redo1Click() {
    const int slot = history.redo(sequenceTable, fileName);
    if (slot >= 0)
        restoreStep(slot);
}
