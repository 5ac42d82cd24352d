#include "Unit1.h"

#include "FileNameEncoding.h"
#include "SequenceFile.h"
#include "Sequencetable.h"
#include "Utf8Path.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>
#include <filesystem>
#include <optional>
#include <system_error>

namespace {

// Message boxes have no owner: they are modal to the whole program.
int showBox(QMessageBox::Icon icon, const QString& caption, const QString& text,
            QMessageBox::StandardButtons buttons) {
    QMessageBox box(icon, caption, text, buttons);
    return box.exec();
}

bool fileExists(const std::string& path) {
    std::error_code error;
#ifdef Q_OS_WIN
    const std::optional<std::filesystem::path> name = pathFromUtf8(path);
    return name && std::filesystem::exists(*name, error);
#else
    return std::filesystem::exists(path, error);
#endif
}

} // namespace

// The file written is the name with its extension forced; that is the one the box names.
void TForm1::showSaveFailed(const std::string& path, const std::error_code& why) {
    const std::string written = withSequenceExtension(path);
    showError("Error saving file " + displayFileName(written) + "!", fileProblemText(written, why));
}

// The chosen file as the model's name of it, or nothing when the dialog was cancelled.
std::optional<std::string> TForm1::chooseFile(QFileDialog* dialog) {
#ifdef Q_OS_WIN
    // Not the working folder, which is the program's own, unwritable in Program Files.
    dialog->setDirectory(dialogStartFolder());
#endif
    if (dialog->exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList files = dialog->selectedFiles();
    if (files.isEmpty() || files.first().isEmpty())
        return std::nullopt;
    return toModelFileName(files.first());
}

// The current file's folder while it exists, else the user's documents.
QString TForm1::dialogStartFolder() const {
    if (!fileName.empty()) {
        const QDir folder = QFileInfo(fromModelFileName(fileName)).absoluteDir();
        if (folder.exists())
            return folder.path();
    }
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

void TForm1::New1Click() {
    changeSequence(
        "New",
        [this] {
            selectAllSlotsButtonClick();
            sequenceTable.applyColorToSelected(0, 0, 0);
            for (unsigned slot = 0; slot < SLOT_COUNT; ++slot) {
                sequenceTable.setHold(slot, BLANK_HOLD);
                sequenceTable.setFade(slot, BLANK_FADE);
            }
            sequenceTable.clearSelection();
            previewSlot(currentSlot);
            fileName.clear();
            updateCaption();
        },
        SequenceStep::replace);
    markSequenceSaved();
}

void TForm1::Open1Click() {
    const std::optional<std::string> path = chooseFile(OpenDialog1);
    if (!path) {
        repaintGrid();
        return;
    }
    openSequenceFile(*path);
}

void TForm1::openStartFile(const QStringList& arguments) {
    if (arguments.size() < 2 || arguments[1].isEmpty() || arguments[1].startsWith(u'-'))
        return;
    // Absolute, so that the title names the file wherever the program was started from.
    openSequenceFile(toModelFileName(QFileInfo(arguments[1]).absoluteFilePath()));
}

bool TForm1::readSequenceFile(const std::string& path, SequenceTable& table) {
    std::error_code why;
    switch (loadSequence(path, table, &why)) {
    case LoadResult::openFailed:
        showError("Error opening file!", fileProblemText(path, why));
        return false;
    case LoadResult::badActiveSlots:
        showError("Error reading files -- too many active slots!");
        return false;
    case LoadResult::ok:
        break;
    }
    return true;
}

void TForm1::openSequenceFile(const std::string& path) {
    // Read apart, so that a file that cannot be read is no step.
    SequenceTable opened = sequenceTable;
    if (!readSequenceFile(path, opened))
        return;
    changeSequence(
        "Open",
        [&] {
            sequenceTable = opened;
            fileName = path;
            updateCaption();
        },
        SequenceStep::replace);
    markSequenceSaved();
}

void TForm1::Save1Click() {
    if (fileName.empty()) {
        SaveAs1Click();
        return;
    }
    if (std::error_code why; !saveSequence(fileName, sequenceTable, &why)) {
        showSaveFailed(fileName, why);
        return;
    }
    markSequenceSaved();
}

void TForm1::SaveAs1Click() {
    const std::optional<std::string> path = chooseFile(SaveDialog1);
    if (!path)
        return;
    // The file written is the chosen name with its extension forced; that is the one to ask about.
    if (fileExists(withSequenceExtension(*path)) &&
        showBox(QMessageBox::Question, "Notice", "Do you wish to replace existing file?",
                QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Cancel)
        return;
    if (std::error_code why; !saveSequence(*path, sequenceTable, &why)) {
        showSaveFailed(*path, why);
        return;
    }
    fileName = *path;
    updateCaption();
    markSequenceSaved();
}

void TForm1::Exit1Click() {
    QApplication::quit();
}
