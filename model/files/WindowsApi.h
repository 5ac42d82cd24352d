#pragma once

// <windows.h> without its min and max macros and its rarely used parts, unless the build has
// already chosen. Included only on Windows.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
