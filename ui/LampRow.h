#pragma once

#include <QRect>
#include <QWidget>

#include "Show.h"

// The lamps' size and gap unless a row is given its own; the gap is a quarter of the size.
inline constexpr int LAMP_SIZE = 48;

// Where lamp `led` (0 on the left) sits in a row of the given size: squares of at most
// `lampSize` pixels in a row, centred.
QRect lampRect(int led, QSize rowSize, int lampSize = LAMP_SIZE);

// The eight LEDs of the light as round lamps in a row, drawn by the player's lamp routine (as
// the exported pictures are) with a grey rim around each.
class LampRow : public QWidget {
public:
    explicit LampRow(QWidget* parent = nullptr, int lampSize = LAMP_SIZE);

    void setLamps(const playback::Lamps& lamps);
    const playback::Lamps& lamps() const { return shown; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int lampSize;
    playback::Lamps shown{};
};
