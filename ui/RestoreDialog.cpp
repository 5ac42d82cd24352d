/*
 * Builds the restore dialog: one row for each kept sequence, in the order given, with its write
 * time, its display name and its active-slot count, which is read by loading its model file.
 * Restore is enabled only when there is at least one row. chosen maps the current row back to the
 * kept vector by index, so rows and vector entries must stay in the same order.
 */
#include "RestoreDialog.h"

#include "FileNameEncoding.h"
#include "SequenceFile.h"
#include "Utf8Path.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QString activeSlotsOf(const UnsavedSequence& sequence) {
    SequenceTable table;
    // A file that fails to load shows "?" instead of stopping the dialog.
    if (loadSequence(modelFileName(sequence.path), table) != LoadResult::ok)
        return QStringLiteral("?");
    return QString::number(table.getActiveSlots());
}

} // namespace

RestoreDialog::RestoreDialog(std::vector<UnsavedSequence> kept, QWidget* parent)
    : QDialog(parent), sequences(std::move(kept)) {
    setWindowTitle(QStringLiteral("Restore Unsaved Sequence"));
    list = new QTreeWidget(this);
    list->setRootIsDecorated(false);
    list->setHeaderLabels(
        {QStringLiteral("Written"), QStringLiteral("File name"), QStringLiteral("Active slots")});
    for (const UnsavedSequence& sequence : sequences) {
        // writtenAt is seconds since the epoch, shown in local time.
        const QString written = QDateTime::fromSecsSinceEpoch(sequence.writtenAt)
                                    .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        const QString name = sequence.fileName.empty() ? QStringLiteral("(untitled)")
                                                       : displayFileName(sequence.fileName);
        list->addTopLevelItem(new QTreeWidgetItem({written, name, activeSlotsOf(sequence)}));
    }
    list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    QPushButton* restore =
        buttons->addButton(QStringLiteral("&Restore"), QDialogButtonBox::AcceptRole);
    restore->setEnabled(!sequences.empty());
    // The first row is preselected, so Restore works without a click.
    if (!sequences.empty())
        list->setCurrentItem(list->topLevelItem(0));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // A double-click accepts the row it lands on, which the click has already made current.
    connect(list, &QTreeWidget::itemDoubleClicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list);
    layout->addWidget(buttons);
    resize(560, 300);
}

std::optional<UnsavedSequence> RestoreDialog::chosen() const {
    const int row = list->indexOfTopLevelItem(list->currentItem());
    // With no current item the row is -1, and chosen gives nothing.
    if (row < 0 || size_t(row) >= sequences.size())
        return std::nullopt;
    return sequences[size_t(row)];
}
