#pragma once

#include <string>

// Whether the display that the toolkit is about to open answers, tried through the library the
// toolkit itself uses for it: libxcb for X11, libwayland-client for Wayland. Checked before the
// application object exists, because the toolkit aborts when its display cannot be opened.
//
// Empty when a display answers, or when the toolkit may choose a platform that is not checked
// here (offscreen, a framebuffer, ...); otherwise the line to print, naming what was tried.
std::string unreachableDisplayMessage();
