#pragma once

class QWidget;

// The room a text keeps free in its box, and a box from its neighbours: a face a little wider
// than the one the windows were laid out with (Wine's Tahoma is wider than Windows' own) still
// fits.
constexpr int TEXT_SPARE = 4;

// Makes room for every text of `window` that would not fit its box with TEXT_SPARE pixels to
// spare: the box first grows into the free space beside it on its line (a button to both sides,
// the buttons of its column with it; a label to the left, towards the text it names; a text box
// to the right), keeping TEXT_SPARE pixels from its neighbours and the window's edges; only what
// still does not fit gets a font a pixel smaller at a time. A text box must hold each of its lines
// unwrapped and all of them. Used under the Windows style, whose buttons and fonts are wider than
// the layout was made for.
void fitTexts(QWidget* window);

// The x, in the label's parent, that a label's text must stay TEXT_SPARE pixels before: the left
// edge of the nearest sibling to its right on its line, else the parent's right edge.
int labelRightBound(const QWidget* label);
