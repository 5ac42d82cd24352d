#include "LightWindow.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <chrono>

#include "Lumastrand.h"

namespace {

// Smooth enough for fades, light on a shared machine.
constexpr int FRAME_INTERVAL_MS = 30;

} // namespace

LightWindow::LightWindow(vdev::VirtualDevice& device, Clock clock, QWidget* parent)
    : QWidget(parent), device(device), now(std::move(clock)), lamps(new LampRow(this)),
      stateLabel(new QLabel(this)), slotLabel(new QLabel(this)), countLabel(new QLabel(this)),
      plugged(new QCheckBox("Plugged in", this)) {
    setWindowTitle("Virtual LumaStrand");
    auto* status = new QHBoxLayout;
    status->addWidget(stateLabel);
    status->addWidget(slotLabel);
    status->addWidget(countLabel);
    status->addStretch();
    status->addWidget(plugged);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lamps);
    layout->addLayout(status);

    plugged->setChecked(device.present());
    connect(plugged, &QCheckBox::toggled, this, &LightWindow::pluggedChanged);
    connect(plugged, &QCheckBox::toggled, this, &LightWindow::setPowered);

    frameTimer.setInterval(FRAME_INTERVAL_MS);
    connect(&frameTimer, &QTimer::timeout, this, &LightWindow::refresh);
    setPowered(device.present());
}

// The light draws its power from the USB plug: unplugged it goes dark and its clock stops;
// plugged in it goes on with what it did when it was last unplugged, from slot 0.
void LightWindow::setPowered(bool on) {
    if (on) {
        player.powerOn(now(), device.storedState());
        frameTimer.start();
    } else {
        player.powerOff();
        frameTimer.stop();
    }
    refresh();
}

void LightWindow::requestHandled(uint8_t command) {
    if (!player.powered())
        return; // sent just before the plug was pulled
    const vdev::StoredState memory = device.storedState();
    switch (command) {
    case CMD_PLAY:
        player.play(now(), memory);
        break;
    case CMD_STOP:
        player.stop(now(), memory);
        break;
    case CMD_SHOW_COLORS:
        player.show(vlight::shownLamps(device.shownColors()));
        break;
    default:
        break;
    }
    refresh();
}

void LightWindow::refresh() {
    const vdev::StoredState memory = device.storedState();
    const vlight::Frame frame = player.frame(now(), memory);
    lamps->setLamps(frame.lamps);
    stateLabel->setText(!player.powered() ? "Unplugged" : player.playing() ? "Playing" : "Stopped");
    slotLabel->setText(frame.live       ? QString("Live colours")
                       : frame.slot < 0 ? QString("Slot -")
                                        : QString("Slot %1").arg(frame.slot));
    countLabel->setText(QString("Active slots %1").arg(memory.count));
}

// Closing the window pulls the light's plug: editors lose it before the program ends.
void LightWindow::closeEvent(QCloseEvent* event) {
    plugged->setChecked(false);
    event->accept();
}
