/*
 * Turns the last failed system call's error into a std::error_code, mapping Windows codes to
 * generic POSIX ones where the library knows a match.
 */
#include "SystemError.h"

#ifdef _WIN32
#include "WindowsApi.h"
#else
#include <cerrno>
#endif

#ifdef _WIN32

std::error_code portableError(unsigned long code) {
    const std::error_condition condition =
        std::system_category().default_error_condition(int(code));
    // A code without a generic match keeps its Windows value in system_category.
    if (condition.category() == std::generic_category())
        return std::error_code(condition.value(), std::generic_category());
    return std::error_code(int(code), std::system_category());
}

std::error_code lastSystemError() {
    const DWORD code = ::GetLastError();
    return code ? portableError(code) : std::make_error_code(std::errc::io_error);
}

#else

std::error_code lastSystemError() {
    const int code = errno;
    return code ? std::error_code(code, std::generic_category())
                : std::make_error_code(std::errc::io_error);
}

#endif
