/*
 * Copy turns the table into text on the clipboard, and Paste decodes that text and, when it fails,
 * shows the decoder's own reason. The gallery window is made on first use from the gallery read at
 * that moment, and is reused afterwards. Paste and the gallery both end in openShow, which writes
 * the show into the table as one replace step.
 */
#include "Unit1.h"

#include "ClockSinceStart.h"
#include "PreviewWindow.h"
#include "Sequencetable.h"
#include "ShowCode.h"
#include "ShowGalleryWindow.h"
#include "SlotRecord.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMenuBar>

// The Edit menu's show code entries and View, Show Gallery: shows that come from elsewhere than
// a file of the user's.

void TForm1::addShowCodeEntries() {
    CopyShowCode1 = Edit1->addAction(QStringLiteral("&Copy Show Code"));
    PasteShowCode1 = Edit1->addAction(QStringLiteral("&Paste Show Code"));
    connect(CopyShowCode1, &QAction::triggered, this, [this] { CopyShowCode1Click(); });
    connect(PasteShowCode1, &QAction::triggered, this, [this] { PasteShowCode1Click(); });
}

void TForm1::addShowGalleryEntry() {
    ShowGallery1 = View1->addAction(QStringLiteral("Show &Gallery..."));
    connect(ShowGallery1, &QAction::triggered, this, [this] { ShowGallery1Click(); });
}

void TForm1::ShowGallery1Click() {
    if (!galleryWindow)
        galleryWindow = new ShowGalleryWindow(
            readGallery(), previewClock ? previewClock : millisecondsSinceStart,
            [this](const SequenceTable& show) { openShow(show); }, this);
    galleryWindow->show();
    galleryWindow->raise();
    galleryWindow->activateWindow();
}

void TForm1::CopyShowCode1Click() {
    QApplication::clipboard()->setText(QString::fromStdString(encodeShowCode(sequenceTable)));
}

void TForm1::PasteShowCode1Click() {
    const auto decoded = decodeShowCode(QApplication::clipboard()->text().toStdString());
    // decoded holds either a ShowCodeError or a SequenceTable, so the table is taken only after
    // the error case has returned.
    if (const auto* error = std::get_if<ShowCodeError>(&decoded)) {
        showError("The clipboard holds no show code that can be opened: " +
                  QString::fromStdString(error->text) + ".");
        return;
    }
    openShow(std::get<SequenceTable>(decoded));
}

void TForm1::openShow(const SequenceTable& show) {
    changeSequence(
        "Open Show",
        [&] {
            // As Open reads a file: the slots and the count, the selection left as it was.
            for (unsigned slot = 0; slot < SLOT_COUNT; ++slot)
                storeSlotRecord(sequenceTable, slot, slotRecordOf(show, slot));
            sequenceTable.setActiveSlots(show.getActiveSlots());
            // With the file name cleared, a later Save goes to Save As; no markSequenceSaved
            // follows, as it does after Open, so the opened show counts as unsaved work.
            fileName.clear();
            updateCaption();
        },
        SequenceStep::replace);
}
