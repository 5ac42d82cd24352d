#include "Unit1.h"

// Placeholder until the file commands are written.
void TForm1::New1Click() {}
void TForm1::Open1Click() {}
void TForm1::Save1Click() {}
void TForm1::SaveAs1Click() {}
void TForm1::Exit1Click() {}
