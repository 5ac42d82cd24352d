#pragma once

// Where everything of the sequence grid lies, in pixels of the grid's drawing area. Painting and
// mouse handling both ask these functions, so what is drawn is what is hit.

constexpr int GRID_WIDTH = 1191;
constexpr int GRID_HEIGHT = 184;

// Row codes as hitTest gives them: 0..7 are the colour rows of LEDs 0..7.
constexpr int HOLD_ROW = 8;
constexpr int FADE_ROW = 9;
constexpr int NUMBER_ROW = 100;

// Maps a point to a slot (0..75) and a row code. On a miss returns false and leaves both
// out-parameters untouched.
bool gridHitTest(int x, int y, int& slot, int& row);
