/*
 * Opens a path for reading only when it is a regular file, and wraps what is opened in a stream
 * buffer. Each platform has its own FileHandle and openRegular, both giving read the same meaning:
 * bytes read, 0 at the end, -1 on an error. FileInputBuffer refills a 16 KiB buffer from that read
 * each time the stream has used up the last one. openRegularFile clears `error`, opens, and wraps
 * the handle; notRegularFileError gives a code of its own category for a name that opens but is no
 * regular file.
 */
#include "RegularFileInput.h"

#include "SystemError.h"

#include <array>
#include <ios>

#ifdef _WIN32
#include "Utf8Path.h"
#include "WindowsApi.h"
#else
#include "UniqueFd.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#endif

namespace {

#ifdef _WIN32

class FileHandle {
public:
    explicit FileHandle(HANDLE handle) : handle(handle) {}
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    // Copying is deleted so the handle is closed by exactly one owner.
    ~FileHandle() { ::CloseHandle(handle); }

    // Bytes read, 0 at the end, -1 on an error.
    long read(char* data, size_t size) {
        DWORD got = 0;
        return ::ReadFile(handle, data, DWORD(size), &got, nullptr) ? long(got) : -1;
    }

private:
    HANDLE handle;
};

// Not inherited by child processes. A folder does not open without backup semantics, and is
// refused as access denied; it is named as a folder, as elsewhere.
std::unique_ptr<FileHandle> openRegular(const std::string& path, std::error_code& error) {
    const std::optional<std::filesystem::path> named = pathFromUtf8(path);
    if (!named) {
        error = std::make_error_code(std::errc::invalid_argument);
        return nullptr;
    }
    // The share flags let other programs read, write, rename or delete the file while it is open;
    // OPEN_EXISTING never creates one.
    const HANDLE handle = ::CreateFileW(named->c_str(), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        error = lastSystemError();
        // After a failed open, the attributes tell a folder apart; any other cause keeps the
        // system's error.
        const DWORD attributes = ::GetFileAttributesW(named->c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            error = std::make_error_code(std::errc::is_a_directory);
        return nullptr;
    }
    // The handle is owned before the type check, so it is closed on the early return.
    auto file = std::make_unique<FileHandle>(handle);
    // Only a disk file passes: pipes, consoles and character devices report other types.
    if (::GetFileType(handle) != FILE_TYPE_DISK) {
        error = notRegularFileError();
        return nullptr;
    }
    return file;
}

#else

class FileHandle {
public:
    explicit FileHandle(UniqueFd fd) : fd(std::move(fd)) {}

    // Bytes read, 0 at the end, -1 on an error.
    long read(char* data, size_t size) {
        for (;;) {
            const ssize_t got = ::read(fd.get(), data, size);
            // A read cut short by a signal is simply tried again.
            if (got >= 0 || errno != EINTR)
                return long(got);
        }
    }

private:
    UniqueFd fd;
};

// Non-blocking, so that opening a pipe or a device returns at once; the mode does not change how
// a regular file reads.
std::unique_ptr<FileHandle> openRegular(const std::string& path, std::error_code& error) {
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat info;
    // The kind is checked on the opened descriptor, so it is the file actually read.
    if (!fd || ::fstat(fd.get(), &info) != 0) {
        error = lastSystemError();
        return nullptr;
    }
    if (!S_ISREG(info.st_mode)) {
        error = S_ISDIR(info.st_mode) ? std::make_error_code(std::errc::is_a_directory)
                                      : notRegularFileError();
        return nullptr;
    }
    return std::make_unique<FileHandle>(std::move(fd));
}

#endif

class FileInputBuffer : public std::streambuf {
public:
    explicit FileInputBuffer(std::unique_ptr<FileHandle> file) : file(std::move(file)) {}

protected:
    int_type underflow() override {
        // Characters still in the buffer are served before any new read.
        if (gptr() < egptr())
            return traits_type::to_int_type(*gptr());
        const long got = file->read(buffer.data(), buffer.size());
        // The stream turns an exception from its buffer into its bad state.
        if (got < 0)
            throw std::ios_base::failure("read error");
        if (got == 0)
            return traits_type::eof();
        // The get area covers only the bytes just read, so a short read at the end is handled the
        // same way.
        setg(buffer.data(), buffer.data(), buffer.data() + got);
        return traits_type::to_int_type(*gptr());
    }

private:
    std::unique_ptr<FileHandle> file;
    std::array<char, 16384> buffer;
};

} // namespace

std::unique_ptr<std::streambuf> openRegularFile(const std::string& path, std::error_code& error) {
    error.clear();
    std::unique_ptr<FileHandle> file = openRegular(path, error);
    if (!file)
        return nullptr;
    return std::make_unique<FileInputBuffer>(std::move(file));
}

namespace {

class FileKindCategory : public std::error_category {
public:
    const char* name() const noexcept override { return "file kind"; }
    // Every value in this category gives the same message.
    std::string message(int) const override { return "not a regular file"; }
};

} // namespace

std::error_code notRegularFileError() {
    static const FileKindCategory category;
    // The value 1 is nonzero, so the code tests as an error.
    return std::error_code(1, category);
}
