#pragma once

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "LampRow.h"
#include "LightPlayer.h"
#include "VirtualDevice.h"

// The virtual light on screen: its eight lamps, whether it plays, the slot shown, the active
// count, and the "Plugged in" box. What the lamps show follows the firmware model's state.
class LightWindow : public QWidget {
    Q_OBJECT
public:
    using Clock = std::function<vlight::Milliseconds()>;

    // `clock` gives the time the playback runs on; tests pass their own.
    LightWindow(vdev::VirtualDevice& device, Clock clock, QWidget* parent = nullptr);

    LampRow* lampRow() const { return lamps; }
    QCheckBox* pluggedBox() const { return plugged; }

public Q_SLOTS:
    // Takes in what a request did to the model (play, stop, new colours, a new count).
    void requestHandled(uint8_t command);
    // Draws the lamps and labels for the current time.
    void refresh();
    // Follows the "Plugged in" box: dark and still without power, a power-on with it.
    void setPowered(bool on);

Q_SIGNALS:
    void pluggedChanged(bool plugged);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    vdev::VirtualDevice& device;
    Clock now;
    vlight::Player player;
    LampRow* lamps;
    QLabel* stateLabel;
    QLabel* slotLabel;
    QLabel* countLabel;
    QCheckBox* plugged;
    QTimer frameTimer;
};
