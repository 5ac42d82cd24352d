#pragma once

// Whether the toolkit can be expected to find a display. On X11 and Wayland systems that means
// DISPLAY, WAYLAND_DISPLAY or an explicit QT_QPA_PLATFORM; Windows and macOS always have one.
// Checked before the application object exists, because the toolkit aborts when there is none.
bool displayAvailable();

// The one line printed on standard error when there is no display.
extern const char* const NO_DISPLAY_MESSAGE;
