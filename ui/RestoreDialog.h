#pragma once

#include "UnsavedSequences.h"

#include <QDialog>
#include <optional>
#include <vector>

class QDialogButtonBox;
class QTreeWidget;

// Lists the kept unsaved sequences, newest first: when each was written, its file name and its
// active slots. Restore gives the chosen one.
class RestoreDialog : public QDialog {
    Q_OBJECT

public:
    RestoreDialog(std::vector<UnsavedSequence> sequences, QWidget* parent);

    QTreeWidget* list = nullptr;
    QDialogButtonBox* buttons = nullptr;

    std::optional<UnsavedSequence> chosen() const;

private:
    std::vector<UnsavedSequence> sequences;
};
