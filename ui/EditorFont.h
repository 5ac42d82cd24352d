#pragma once

#include <QFont>

// The windows' face: Tahoma when the system or the wine font folder has it, else the system's
// sans face. Needs a QGuiApplication; registers the wine files once.
QFont editorFont(int pixelHeight = 11, bool bold = false);
