#pragma once

#include <QApplication>

// The application object: an exception that a handler lets escape is shown in an error box and
// the event loop goes on.
class Application : public QApplication {
    Q_OBJECT

public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

// The error box for an unhandled exception: its text, the application's title as caption, a stop
// icon and an OK button.
void showExceptionBox(const QString& text);

// Shows the exception in flight (call only inside a catch block).
void showCurrentException();
