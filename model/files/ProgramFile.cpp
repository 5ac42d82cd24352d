#include "ProgramFile.h"

#include <system_error>

#ifdef _WIN32
#include "WindowsApi.h"

#include <vector>
#endif

std::filesystem::path programFile() {
#ifdef _WIN32
    // A name longer than the buffer comes back cut short: grow it until the whole name fits.
    for (DWORD size = MAX_PATH; size <= 32768; size *= 2) {
        std::vector<wchar_t> name(size);
        const DWORD length = GetModuleFileNameW(nullptr, name.data(), size);
        if (length == 0)
            return {};
        if (length < size)
            return std::filesystem::path(std::wstring(name.data(), length));
    }
    return {};
#else
    std::error_code error;
    const std::filesystem::path own = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : own;
#endif
}
