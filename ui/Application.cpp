/*
 * notify is overridden so that an exception escaping an event handler is caught and shown in a
 * critical box through showCurrentException. The event is then reported as unhandled and the loop
 * carries on.
 */
#include "Application.h"

#include <QMessageBox>
#include <exception>

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        showCurrentException();
        return false;
    }
}

void showExceptionBox(const QString& text) {
    QMessageBox box(QMessageBox::Critical, QGuiApplication::applicationDisplayName(), text,
                    QMessageBox::Ok);
    box.exec();
}

void showCurrentException() {
    try {
        // Rethrows the exception in flight so that it can be sorted by type.
        throw;
    } catch (const std::exception& error) {
        showExceptionBox(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        // An exception without a message shows an empty box.
        showExceptionBox(QString());
    }
}
