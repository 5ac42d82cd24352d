#pragma once

// Where everything of the sequence grid lies, in pixels of the grid's drawing area. Painting and
// mouse handling both ask these functions, so what is drawn is what is hit.

constexpr int GRID_WIDTH = 1191;
constexpr int GRID_HEIGHT = 184;

// Row codes as hitTest gives them: 0..7 are the colour rows of LEDs 0..7.
constexpr int HOLD_ROW = 8;
constexpr int FADE_ROW = 9;
constexpr int NUMBER_ROW = 100;

// Text line tops of the slot numbers, the hold letters and the fade letters, and the left edge of
// the "HOLD" and "FADE" labels.
constexpr int NUMBER_TEXT_TOP = 10;
constexpr int HOLD_TEXT_TOP = 149;
constexpr int FADE_TEXT_TOP = 164;
constexpr int LABEL_LEFT = 5;

// A box [left, right) x [top, bottom): its outline is its outermost columns and rows.
struct GridBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool operator==(const GridBox&) const = default;
};

GridBox backgroundBox();

// The box of a slot's colour row (0..7), HOLD_ROW or FADE_ROW.
GridBox rowBox(int slot, int row);

// The white frames around a selected cell: ring 0 lies just outside the cell's outline, ring 1
// just outside ring 0.
GridBox selectionRing(int slot, int row, int ring);

// The black frame around the first activeSlots columns; a count of 0 gives one pixel column.
GridBox activeSlotsFrame(int activeSlots);

// The band of a slot's number, above its first colour row; its edges never hit.
GridBox numberBand(int slot);

// Left edge of a text of the given width centred over a slot's column (truncating division).
int centredTextLeft(int slot, int textWidth);

// Maps a point to a slot (0..75) and a row code. On a miss returns false and leaves both
// out-parameters untouched.
bool gridHitTest(int x, int y, int& slot, int& row);
