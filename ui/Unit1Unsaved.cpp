#include "Unit1.h"

#include "RestoreDialog.h"
#include "SequenceFile.h"
#include "Sequencetable.h"
#include "TerminationSignals.h"
#include "UnsavedSequences.h"
#include "Utf8Path.h"

#include <QApplication>
#include <QMenu>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QTimer>
#include <memory>

void TForm1::addRestoreEntry() {
    unsavedFolder = UnsavedSequences::defaultFolder();
    savedSequence = sequenceTable;
    unsavedTimer = new QTimer(this);
    unsavedTimer->setSingleShot(true);
    connect(unsavedTimer, &QTimer::timeout, this, [this] { keepUnsavedWork(); });

    RestoreUnsaved1 = Edit1->addAction(QStringLiteral("Restore Unsaved &Sequence..."));
    connect(RestoreUnsaved1, &QAction::triggered, this, [this] { RestoreUnsaved1Click(); });
}

bool TForm1::sequenceUnsaved() const {
    return !sameSequence(sequenceTable, savedSequence);
}

// Called once the sequence is what was opened, saved, made by New or downloaded.
void TForm1::markSequenceSaved() {
    savedSequence = sequenceTable;
    unsavedNumber = 0;
    unsavedTimer->stop();
}

// After every change: unsaved work is kept unsavedDelay after its last change.
void TForm1::unsavedWorkChanged() {
    if (sequenceUnsaved())
        unsavedTimer->start(unsavedDelay);
    else
        unsavedTimer->stop();
}

void TForm1::keepUnsavedWork() {
    unsavedTimer->stop();
    if (!sequenceUnsaved())
        return;
    if (const uint64_t number =
            UnsavedSequences(unsavedFolder).keep(sequenceTable, fileName, unsavedNumber))
        unsavedNumber = number;
}

// The chosen sequence replaces the one in the editor as Open does, with the file name it had; it
// is still unsaved, and later keeps of it replace the copy it came from.
void TForm1::RestoreUnsaved1Click() {
    RestoreDialog dialog(UnsavedSequences(unsavedFolder).list(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const std::optional<UnsavedSequence> chosen = dialog.chosen();
    if (!chosen)
        return;
    SequenceTable restored = sequenceTable;
    if (!readSequenceFile(modelFileName(chosen->path), restored))
        return;
    changeSequence(
        "Restore",
        [&] {
            sequenceTable = restored;
            fileName = chosen->fileName;
            updateCaption();
        },
        SequenceStep::replace);
    unsavedNumber = chosen->number;
}

void runKeepingUnsavedWork(TForm1& form) {
    // A signal ends the loop as Exit does, so the work is kept below.
    std::unique_ptr<QSocketNotifier> signals;
    if (const int descriptor = terminationSignalDescriptor(); descriptor >= 0) {
        signals = std::make_unique<QSocketNotifier>(descriptor, QSocketNotifier::Read);
        QObject::connect(signals.get(), &QSocketNotifier::activated, [] { QApplication::quit(); });
    }
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, &form,
                     [&form] { form.keepUnsavedWork(); });
    QApplication::exec();
    form.keepUnsavedWork();
}
