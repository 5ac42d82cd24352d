#pragma once

#include "FormFixture.h"
#include "Sequencetable.h"
#include "TableCheck.h"
#include "VirtualDevice.h"

#include <QMessageBox>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

// A point of the grid that hitTest maps to (slot, row), found by asking the hit test itself.
QPoint gridPoint(int slot, int row);
// A point of the grid area that hits nothing.
QPoint gridMissPoint();

// Answers the modal windows that a command opens, from a timer that runs inside their event
// loops. Each window gets the next step; a window with no step left is closed (as Cancel).
class ModalDriver : public QObject {
public:
    using Step = std::function<void(QWidget*)>;

    struct Seen {
        QString title;
        QString text;   // a message box's text; empty for other windows
        QString detail; // a message box's informative text, below its text
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
    };

    explicit ModalDriver(std::vector<Step> steps = {});
    ~ModalDriver() override;

    const std::vector<Seen>& seen() const { return windows; }

    static Step chooseFile(const QString& path);
    static Step press(QMessageBox::StandardButton button);
    static Step closeWindow();

private:
    void poll();

    QTimer timer;
    std::vector<Step> steps;
    size_t nextStep = 0;
    QPointer<QWidget> handled;
    int stuckTicks = 0;
    std::vector<Seen> windows;
};

// A fresh window on a fresh table and a fresh simulated device, shown offscreen so that the
// grid really repaints.
class EditorTest : public FormFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Clicks "Connect" and forgets the reports sent so far.
    void connectDevice();

    // Repaints of the grid since the last call.
    int takeRepaints();
    // showColors requests the device received since the last clearReceived.
    std::vector<vdev::Report> previews() const;

    static vdev::Report report(std::initializer_list<uint8_t> leadingBytes);

private:
    std::unique_ptr<QObject> paintCounter;
    int paints = 0;
};
