#pragma once

#include <QRect>
#include <QWidget>

#include "Playback.h"

// Where lamp `led` (0 on the left) sits in a row of the given size: squares in a row, centred.
QRect lampRect(int led, QSize rowSize);

// The eight LEDs of the light as round lamps in a row.
class LampRow : public QWidget {
public:
    explicit LampRow(QWidget* parent = nullptr);

    void setLamps(const vlight::Lamps& lamps);
    const vlight::Lamps& lamps() const { return shown; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    vlight::Lamps shown{};
};
