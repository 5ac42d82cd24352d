#pragma once

#include <QFont>

// The windows' face: Tahoma when the system has it (or, off Windows, the wine font folder), else
// fallbackEditorFont. Needs a QGuiApplication; registers the wine files once.
QFont editorFont(int pixelHeight = 11, bool bold = false);

// The system's sans face, condensed where it has such a face, at the largest size up to
// pixelHeight at which the texts the window was laid out for in Tahoma still fit their room: the
// widest slot number its grid column, the HOLD and FADE labels the space before the first
// column, a line the height of a label. When the system lacks that face or it fits at no size, a
// common sans face, else any other, that does.
QFont fallbackEditorFont(int pixelHeight = 11, bool bold = false);
