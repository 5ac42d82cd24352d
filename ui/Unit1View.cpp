#include "Unit1.h"

#include "AtomicFile.h"
#include "ClockSinceStart.h"
#include "FileNameEncoding.h"
#include "GifAnimation.h"
#include "PreviewWindow.h"
#include "Sequencetable.h"

#include <QFileDialog>

void TForm1::PreviewSequence1Click() {
    if (!previewWindow) {
        previewWindow = new PreviewWindow(
            sequenceTable, previewClock ? previewClock : millisecondsSinceStart, this);
    }
    previewWindow->sequenceChanged();
    previewWindow->startAt(currentSlot);
    previewWindow->show();
    previewWindow->raise();
    previewWindow->activateWindow();
}

bool TForm1::exportAnimation(const std::string& path) {
    const std::vector<uint8_t> bytes =
        render::gifAnimation(playback::showOf(sequenceTable), render::AnimationOptions{});
    return !bytes.empty() &&
           writeFileAtomically(
               path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void TForm1::ExportAnimation1Click() {
    if (ExportDialog1->exec() != QDialog::Accepted || ExportDialog1->selectedFiles().isEmpty())
        return;
    const QString chosen = ExportDialog1->selectedFiles().first();
    if (!exportAnimation(toModelFileName(chosen)))
        showError("Error saving file " + chosen + "!");
}
