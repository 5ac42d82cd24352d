#pragma once

#include <QRect>
#include <QWidget>

#include "Show.h"

// Where lamp `led` (0 on the left) sits in a row of the given size: squares in a row, centred.
QRect lampRect(int led, QSize rowSize);

// The eight LEDs of the light as round lamps in a row, drawn by the player's lamp routine (as
// the exported pictures are) with a grey rim around each.
class LampRow : public QWidget {
public:
    explicit LampRow(QWidget* parent = nullptr);

    void setLamps(const playback::Lamps& lamps);
    const playback::Lamps& lamps() const { return shown; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    playback::Lamps shown{};
};
