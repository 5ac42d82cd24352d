/*
 * Reserves disk space for a file before its content is written, then publishes it under the
 * requested name on Windows. reserveFile creates a hidden, uniquely named temporary file beside
 * the target, reserves the size in it and returns a WindowsReservedFile that owns the handle.
 * Callers append bytes, then publish once: the file is cut to what was appended and renamed into
 * place, or, when replacing an existing target, its bytes are read back and written atomically.
 * Destruction closes the handle and deletes any temporary file not yet published.
 */
#include "ReservedFile.h"

#include "AtomicFile.h"
#include "SystemError.h"
#include "Utf8Path.h"
#include "WindowsApi.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Codes taken to mean the file system offers no allocation by handle, so extending the file is
// tried instead; any other failure is reported as is.
bool allocationUnsupported(DWORD code) {
    return code == ERROR_CALL_NOT_IMPLEMENTED || code == ERROR_NOT_SUPPORTED ||
           code == ERROR_INVALID_PARAMETER;
}

// Sets the file's allocation; where the system does not take that (Wine does not), extends the
// file to the size instead, which takes the space all the same. Publishing sets its true end.
bool reserveSpace(HANDLE file, size_t size) {
    FILE_ALLOCATION_INFO allocation{};
    allocation.AllocationSize.QuadPart = LONGLONG(size);
    if (SetFileInformationByHandle(file, FileAllocationInfo, &allocation, sizeof allocation))
        return true;
    if (!allocationUnsupported(GetLastError()))
        return false;
    // The fallback makes `size` the end of file, then moves the pointer back to 0; without that
    // last move the first append would land after the reserved bytes.
    LARGE_INTEGER end{};
    end.QuadPart = LONGLONG(size);
    const LARGE_INTEGER start{};
    return SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file) &&
           SetFilePointerEx(file, start, nullptr, FILE_BEGIN);
}

class WindowsReservedFile : public ReservedFile {
public:
    WindowsReservedFile(std::string path, fs::path target, fs::path temp, HANDLE file)
        : path(std::move(path)), target(std::move(target)), temp(std::move(temp)), file(file) {}

    ~WindowsReservedFile() override { dropTemporary(); }

    std::error_code append(std::string_view bytes) override {
        DWORD written = 0;
        if (!WriteFile(file, bytes.data(), DWORD(bytes.size()), &written, nullptr) ||
            written != bytes.size())
            return lastSystemError();
        appended += bytes.size();
        return {};
    }

    std::error_code publishAppended(bool replace) override {
        // An existing target is replaced through writeFileAtomically on the caller's path rather
        // than by the rename, so the content is read into memory and the temporary removed first.
        if (replace && GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES) {
            std::string bytes;
            if (const std::error_code error = readAppended(bytes))
                return error;
            dropTemporary();
            std::error_code error;
            writeFileAtomically(path, bytes, &error);
            return error;
        }
        // Cutting the end to the appended count drops the unused reservation, e.g. reserving 4096
        // and appending 1000 leaves 1000 bytes; the flush puts the data on disk before the rename
        // shows it.
        FILE_END_OF_FILE_INFO end{};
        end.EndOfFile.QuadPart = LONGLONG(appended);
        if (!SetFileInformationByHandle(file, FileEndOfFileInfo, &end, sizeof end) ||
            !FlushFileBuffers(file))
            return lastSystemError();
        CloseHandle(file);
        file = INVALID_HANDLE_VALUE;
        // Without MOVEFILE_REPLACE_EXISTING an existing file is never replaced.
        if (!MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH)) {
            // The code is read before dropTemporary, whose calls may replace it; a name already
            // taken becomes file_exists.
            const DWORD code = GetLastError();
            dropTemporary();
            if (code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS)
                return std::make_error_code(std::errc::file_exists);
            return portableError(code);
        }
        // An empty temp marks the file as published, so the destructor deletes nothing.
        temp.clear();
        return {};
    }

private:
    // Replacing an existing file as Save does takes the content whole.
    std::error_code readAppended(std::string& bytes) {
        bytes.resize(appended);
        const LARGE_INTEGER start{};
        DWORD read = 0;
        if (!SetFilePointerEx(file, start, nullptr, FILE_BEGIN) ||
            (appended &&
             (!ReadFile(file, bytes.data(), DWORD(appended), &read, nullptr) || read != appended)))
            return lastSystemError();
        return {};
    }

    void dropTemporary() {
        if (file != INVALID_HANDLE_VALUE)
            CloseHandle(file);
        file = INVALID_HANDLE_VALUE;
        if (!temp.empty())
            DeleteFileW(temp.c_str());
        temp.clear();
    }

    std::string path;
    fs::path target;
    fs::path temp;
    HANDLE file;
    size_t appended = 0;
};

} // namespace

// The temporary sits in the target's folder ("." for a bare name) so the rename stays on one
// volume; e.g. notes.txt in process 412 tries .notes.txt.part-412-0, then -1, up to -99.
std::unique_ptr<ReservedFile> reserveFile(const std::string& path, size_t size,
                                          std::error_code& error) {
    const std::optional<fs::path> target = pathFromUtf8(path);
    if (!target || target->filename().empty()) {
        error = std::make_error_code(std::errc::invalid_argument);
        return nullptr;
    }
    const fs::path folder = target->parent_path().empty() ? fs::path(".") : target->parent_path();
    const std::wstring base = L"." + target->filename().wstring() + L".part-" +
                              std::to_wstring(GetCurrentProcessId()) + L"-";
    // A name in use moves on to the next number; any other open failure ends the loop, reported
    // through lastSystemError.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path temp = folder / (base + std::to_wstring(attempt));
        HANDLE file = CreateFileW(temp.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr,
                                  CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr);
        if (file == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_EXISTS)
            continue;
        if (file == INVALID_HANDLE_VALUE)
            break;
        if (!reserveSpace(file, size)) {
            error = lastSystemError();
            CloseHandle(file);
            DeleteFileW(temp.c_str());
            return nullptr;
        }
        error.clear();
        return std::make_unique<WindowsReservedFile>(path, *target, temp, file);
    }
    error = lastSystemError();
    return nullptr;
}
