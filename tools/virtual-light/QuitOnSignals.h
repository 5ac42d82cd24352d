#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <initializer_list>
#include <memory>

// Ends the application's event loop, as a normal quit, when one of the signals arrives (a
// logout's SIGHUP, SIGTERM, Ctrl+C), so that everything is torn down as when the window closes.
// The handler only writes the signal into a pipe, which the event loop reads.
class QuitOnSignals : public QObject {
public:
    explicit QuitOnSignals(std::initializer_list<int> signals, QObject* parent = nullptr);
    ~QuitOnSignals() override;
    QuitOnSignals(const QuitOnSignals&) = delete;
    QuitOnSignals& operator=(const QuitOnSignals&) = delete;

    // The signal that ended the loop, or 0.
    int received() const { return signalNumber; }

private:
    void readPipe();

    int pipeFds[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> notifier;
    int signalNumber = 0;
};
