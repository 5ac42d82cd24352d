#include "TimeComboCompletion.h"

#include <QComboBox>
#include <QLineEdit>
#include <memory>

namespace {

int firstItemStartingWith(const QComboBox* comboBox, const QString& text) {
    if (text.isEmpty())
        return -1;
    for (int i = 0; i < comboBox->count(); ++i)
        if (comboBox->itemText(i).startsWith(text, Qt::CaseInsensitive))
            return i;
    return -1;
}

} // namespace

void enableItemCompletion(QComboBox* comboBox) {
    comboBox->setEditable(true);
    comboBox->setInsertPolicy(QComboBox::NoInsert);
    // Qt's own completer would only pop up a list; this one completes inline and selects.
    comboBox->setCompleter(nullptr);
    QLineEdit* edit = comboBox->lineEdit();

    auto previousText = std::make_shared<QString>(edit->text());
    QObject::connect(comboBox, &QComboBox::currentIndexChanged, edit,
                     [edit, previousText](int) { *previousText = edit->text(); });
    QObject::connect(edit, &QLineEdit::textEdited, comboBox,
                     [comboBox, edit, previousText](const QString& typed) {
                         // Only a growing text is completed, so that Backspace can take back
                         // the completed part.
                         const bool grew = typed.size() > previousText->size();
                         const int cursor = edit->cursorPosition();
                         const int match = firstItemStartingWith(comboBox, typed);
                         comboBox->setCurrentIndex(match);
                         if (match >= 0 && grew && cursor == typed.size()) {
                             edit->setText(comboBox->itemText(match));
                             edit->setSelection(edit->text().size(),
                                                typed.size() - edit->text().size());
                         } else {
                             edit->setText(typed);
                             edit->setCursorPosition(cursor);
                         }
                         *previousText = typed;
                     });
}
