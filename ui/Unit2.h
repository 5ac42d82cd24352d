#pragma once

#include <QDialog>

class QLabel;
class QTextEdit;

// The About window: the program's name and version, a picture, the maker's addresses and tips for
// mouse editing. Closing it only hides it, so text typed into it stays for the run.
class TForm2 : public QDialog {
    Q_OBJECT

public:
    explicit TForm2(QWidget* parent = nullptr);
    ~TForm2() override;

    QLabel* Label1 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Label2 = nullptr;
    QTextEdit* RichEdit1 = nullptr;
    QTextEdit* RichEdit2 = nullptr;
};

extern TForm2* Form2;
