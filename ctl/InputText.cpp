#include "InputText.h"

#include "Utf8Path.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

namespace {

std::string systemReason(int error) {
    return error ? std::generic_category().message(error) : "read error";
}

std::string tooLarge(size_t limit) {
    return "larger than " + std::to_string(limit >> 20) + " MiB, so no sequence file";
}

std::FILE* openForReading(const std::string& name) {
#ifdef _WIN32
    // Names are UTF-8 here; the narrow fopen would read them in the ANSI code page.
    const auto path = pathFromUtf8(name);
    return path ? _wfopen(path->c_str(), L"rb") : nullptr;
#else
    return std::fopen(name.c_str(), "rb");
#endif
}

} // namespace

InputText readInputText(const std::string& name, std::istream& standardInput, size_t limit) {
    InputText input;
    if (name == "-") {
        char buffer[8192];
        while (standardInput.read(buffer, sizeof buffer) || standardInput.gcount() > 0) {
            input.bytes.append(buffer, size_t(standardInput.gcount()));
            if (input.bytes.size() > limit) {
                input.error = tooLarge(limit);
                return input;
            }
        }
        if (standardInput.bad())
            input.error = "read error";
        return input;
    }
    // Some systems open a folder for reading and fail only on the read, others refuse it as
    // access denied; the reason is the same everywhere.
    std::error_code ignored;
    if (std::filesystem::is_directory(pathFromUtf8(name).value_or(""), ignored)) {
        input.error = std::make_error_code(std::errc::is_a_directory).message();
        return input;
    }
    errno = 0;
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(openForReading(name), std::fclose);
    if (!file) {
        input.error = systemReason(errno);
        return input;
    }
    char buffer[8192];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
        input.bytes.append(buffer, got);
        if (input.bytes.size() > limit) {
            input.error = tooLarge(limit);
            return input;
        }
    }
    if (std::ferror(file.get()))
        input.error = systemReason(errno);
    return input;
}
