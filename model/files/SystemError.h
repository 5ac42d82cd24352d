#pragma once

#include <system_error>

// The error of the system call that just failed, in the POSIX terms where the system has them,
// so that messages read alike on every system. Never empty: a call that failed without saying
// why reads as an input/output error rather than as success.
std::error_code lastSystemError();

#ifdef _WIN32
// A Windows error code as lastSystemError gives it.
std::error_code portableError(unsigned long code);
#endif
