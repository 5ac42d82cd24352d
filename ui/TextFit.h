#pragma once

class QWidget;

// The room a text keeps free in its box: a face a little wider than the one the windows were laid
// out with (Wine's Tahoma is wider than Windows' own) still fits.
constexpr int TEXT_SPARE = 4;

// Gives every button, label and text box of `window` whose text would not fit with TEXT_SPARE
// pixels to spare a font a pixel smaller at a time until it does; texts that fit keep the
// window's font. A label may grow to the right up to its neighbour (or the window's edge) less
// the spare; a text box must hold each of its lines unwrapped and all of them. Used under the
// Windows style, whose buttons and fonts are wider than the layout was made for.
void fitTexts(QWidget* window);

// The x, in the label's parent, that a label's text must stay TEXT_SPARE pixels before: the left
// edge of the nearest sibling to its right on its line, else the parent's right edge.
int labelRightBound(const QWidget* label);
