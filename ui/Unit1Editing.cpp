#include "Unit1.h"

// Placeholder until mouse editing and the colour panel are written.
void TForm1::FormMouseWheel(int, bool&) {}
void TForm1::PaintBox1MouseDown(ShiftState, int, int) {}
void TForm1::PaintBox1MouseMove(ShiftState, int, int) {}
void TForm1::PaintBox1MouseUp() {}
void TForm1::changeColorScrollbar() {}
void TForm1::applyToSelectedButtonClick() {}
void TForm1::swapButtonClick() {}
void TForm1::selectAllSlotsButtonClick() {}
void TForm1::markAsLastSlotButtonClick() {}
