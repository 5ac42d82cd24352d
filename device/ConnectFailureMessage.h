#pragma once

#include <string>

// What to tell the user when the light is listed but would not open: the problem, and where the
// usual cause is known (access rights on Linux), how to fix it. systemError is the errno of the
// failed open, 0 when unknown. The editor's box and the command-line tool say the same.
std::string connectFailureMessage(int systemError);

// What to tell the user when the light opened but its lock could not be made, so it was not
// used: `problem` names where the lock was tried and why it failed (LumaStrand::lockProblem).
std::string lockFailureMessage(const std::string& problem);
