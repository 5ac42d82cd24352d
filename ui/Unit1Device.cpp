#include "Unit1.h"

// Placeholder until the device commands are written.
int TForm1::previewSlot(int) {
    return 0;
}
void TForm1::Button1Click() {}
void TForm1::playButtonClick() {}
void TForm1::stopButtonClick() {}
void TForm1::uploadButtonClick() {}
void TForm1::downloadButtonClick() {}
