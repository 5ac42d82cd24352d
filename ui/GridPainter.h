#pragma once

#include <QFont>
#include <QStaticText>
#include <array>
#include <vector>

class QPainter;
class SequenceTable;

// Draws the whole sequence grid from the table and the current slot. It keeps the laid-out texts
// of the slot numbers, the code digits and the labels between frames, never an image of the grid.
class GridPainter {
public:
    explicit GridPainter(const QFont& font);

    const QFont& font() const { return textFont; }
    void paint(QPainter& painter, const SequenceTable& table, int currentSlot);

private:
    struct Text {
        QStaticText layout;
        int width = 0;
    };
    Text prepare(const QString& text) const;

    QFont textFont;
    std::vector<Text> numbers;
    std::array<Text, 16> digits;
    Text holdLabel;
    Text fadeLabel;
};
