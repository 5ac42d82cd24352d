#pragma once

#include <QString>

// What the error box says when the light is listed but would not open: the problem, and where
// the usual cause is known (access rights on Linux), how to fix it. systemError is the errno of
// the failed open, 0 when unknown.
QString connectFailureText(int systemError);
