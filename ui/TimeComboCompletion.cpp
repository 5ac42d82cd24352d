#include "TimeComboCompletion.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

int firstItemStartingWith(const QComboBox* comboBox, const QString& text) {
    if (text.isEmpty())
        return -1;
    for (int i = 0; i < comboBox->count(); ++i)
        if (comboBox->itemText(i).startsWith(text, Qt::CaseInsensitive))
            return i;
    return -1;
}

// Remembers whether the last key pressed in the text field deletes, so that Backspace can take
// back a completion instead of having it put back at once.
class DeletionWatcher : public QObject {
public:
    using QObject::QObject;
    bool deleting = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            deleting = key == Qt::Key_Backspace || key == Qt::Key_Delete;
        }
        return false;
    }
};

} // namespace

void enableItemCompletion(QComboBox* comboBox) {
    comboBox->setEditable(true);
    comboBox->setInsertPolicy(QComboBox::NoInsert);
    // Qt's own completer would only pop up a list; this one completes inline and selects.
    comboBox->setCompleter(nullptr);
    QLineEdit* edit = comboBox->lineEdit();
    auto* watcher = new DeletionWatcher(edit);
    edit->installEventFilter(watcher);

    QObject::connect(
        edit, &QLineEdit::textEdited, comboBox, [comboBox, edit, watcher](const QString& typed) {
            const int cursor = edit->cursorPosition();
            const int match = firstItemStartingWith(comboBox, typed);
            // Selecting an item puts its whole text into the field.
            comboBox->setCurrentIndex(match);
            if (match >= 0 && !watcher->deleting && cursor == typed.size()) {
                edit->setText(comboBox->itemText(match));
                edit->setSelection(edit->text().size(), typed.size() - edit->text().size());
            } else {
                edit->setText(typed);
                edit->setCursorPosition(cursor);
            }
        });
}
