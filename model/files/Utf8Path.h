#pragma once

#include <filesystem>
#include <optional>
#include <string>

// The model's file names are UTF-8 on Windows. A path made from a plain std::string would read
// them in the ANSI code page there, so every name bound for a Windows call goes through here.
// Nothing for bytes that are not UTF-8: no file has such a name.
inline std::optional<std::filesystem::path> pathFromUtf8(const std::string& utf8) {
    try {
        return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
    } catch (const std::filesystem::filesystem_error&) {
        return std::nullopt;
    }
}

// The model's name of a path: UTF-8 on Windows, the system's own bytes elsewhere.
inline std::string modelFileName(const std::filesystem::path& path) {
#ifdef _WIN32
    const std::u8string name = path.u8string();
    return std::string(name.begin(), name.end());
#else
    return path.string();
#endif
}
