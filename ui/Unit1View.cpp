#include "Unit1.h"

#include "AtomicFile.h"
#include "ClockSinceStart.h"
#include "FileNameEncoding.h"
#include "FlashCheck.h"
#include "GifAnimation.h"
#include "PreviewWindow.h"
#include "Sequencetable.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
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

void TForm1::prepareExportDialog() {
    // A sequence without a file still gets a name: the dialog keeps an earlier suggestion else.
    const QString name =
        (fileName.empty() ? QString("sequence")
                          : QFileInfo(fromModelFileName(fileName)).completeBaseName()) +
        ".gif";
    ExportDialog1->setDirectory(dialogStartFolder());
    ExportDialog1->selectFile(name);
}

QString TForm1::animationFlashWarning() const {
    const playback::Show show = playback::showOf(sequenceTable);
    const std::string warning =
        playback::flashWarning(playback::flashStretches(show), show.active.size());
    return warning.empty() ? QString()
                           : "Warning: this show " + QString::fromStdString(warning) +
                                 " (an estimate from our model of the light).";
}

// The dialog starts where Open and Save As start, with the sequence's name as a GIF.
void TForm1::ExportAnimation1Click() {
    prepareExportDialog();
    const std::optional<std::string> path = chooseFile(ExportDialog1);
    if (!path)
        return;
    if (!exportAnimation(*path)) {
        showError("Error saving file " + displayFileName(*path) + "!");
        return;
    }
    const QString warning = animationFlashWarning();
    if (!warning.isEmpty()) {
        QMessageBox box(QMessageBox::Warning, "Export Animation", warning, QMessageBox::Ok);
        box.exec();
    }
}
