#include "Unit1.h"

#include "AnimationFile.h"
#include "ClockSinceStart.h"
#include "FileNameEncoding.h"
#include "FlashCheck.h"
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

// The dialog asked before replacing a file, so an existing one is replaced.
void TForm1::exportAnimationTo(const std::string& path) {
    const render::EncodedAnimation written = render::writeGifAnimation(
        path, playback::showOf(sequenceTable), render::AnimationOptions{}, true);
    if (written.error) {
        showError("Error saving file " + displayFileName(path) + "!",
                  fileProblemText(path, written.error));
        return;
    }
    const QString warning = animationFlashWarning();
    if (!warning.isEmpty()) {
        QMessageBox box(QMessageBox::Warning, "Export Animation", warning, QMessageBox::Ok);
        box.exec();
    }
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
    if (path)
        exportAnimationTo(*path);
}
