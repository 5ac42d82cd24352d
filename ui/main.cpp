#include "Unit1.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Form1 = new TForm1;
    Form1->show();
    app.exec();
    return 0;
}
