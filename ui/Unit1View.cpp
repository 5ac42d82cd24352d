#include "Unit1.h"

#include "AtomicFile.h"
#include "ClockSinceStart.h"
#include "FileNameEncoding.h"
#include "GifAnimation.h"
#include "PreviewWindow.h"
#include "Sequencetable.h"

#include <optional>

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

// The dialog starts where Open and Save As start.
void TForm1::ExportAnimation1Click() {
    const std::optional<std::string> path = chooseFile(ExportDialog1);
    if (path && !exportAnimation(*path))
        showError("Error saving file " + displayFileName(*path) + "!");
}
