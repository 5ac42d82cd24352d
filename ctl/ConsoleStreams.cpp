#include "ConsoleStreams.h"

#include <iostream>

CrLfStreamBuffer::int_type CrLfStreamBuffer::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    const char byte = traits_type::to_char_type(c);
    if (byte == '\n' && !lastWasCr &&
        traits_type::eq_int_type(target->sputc('\r'), traits_type::eof()))
        return traits_type::eof();
    lastWasCr = byte == '\r';
    return target->sputc(byte);
}

std::streamsize CrLfStreamBuffer::xsputn(const char* text, std::streamsize count) {
    std::streamsize done = 0;
    while (done < count) {
        // Runs without a bare LF go on in one piece.
        std::streamsize end = done;
        while (end < count && text[end] != '\n')
            ++end;
        if (end > done) {
            const std::streamsize written = target->sputn(text + done, end - done);
            if (written > 0)
                lastWasCr = text[done + written - 1] == '\r';
            done += written;
            if (done < end)
                return done;
        }
        if (end < count) {
            if (traits_type::eq_int_type(overflow('\n'), traits_type::eof()))
                return done;
            ++done;
        }
    }
    return done;
}

int CrLfStreamBuffer::sync() {
    return target->pubsync();
}

size_t completeUtf8Length(std::string_view text) {
    // A sequence's lead byte is at most 3 bytes before the end; continuation bytes are 10xxxxxx.
    const size_t size = text.size();
    for (size_t back = 1; back <= 4 && back <= size; ++back) {
        const unsigned char byte = static_cast<unsigned char>(text[size - back]);
        if ((byte & 0xC0) == 0x80)
            continue;
        const size_t length = byte < 0x80             ? 1
                              : (byte & 0xE0) == 0xC0 ? 2
                              : (byte & 0xF0) == 0xE0 ? 3
                              : (byte & 0xF8) == 0xF0 ? 4
                                                      : 1;
        return back >= length ? size : size - back;
    }
    // Only continuation bytes: invalid, and passed on to be shown as such.
    return size;
}

#ifdef _WIN32
#include "WindowsApi.h"

#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <string>

namespace {

// Writes UTF-8 text to a console as UTF-16 through WriteConsoleW, so that the console shows every
// character whatever its code page. Lines go out whole; a sequence split between two writes waits
// for its end.
class ConsoleStreamBuffer : public std::streambuf {
public:
    explicit ConsoleStreamBuffer(HANDLE console) : console(console) {}
    ~ConsoleStreamBuffer() override { flushComplete(); }

protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::not_eof(c);
        pending.push_back(traits_type::to_char_type(c));
        if (pending.back() == '\n' && !flushComplete())
            return traits_type::eof();
        return c;
    }
    std::streamsize xsputn(const char* text, std::streamsize count) override {
        pending.append(text, size_t(count));
        if (pending.find('\n') != std::string::npos && !flushComplete())
            return 0;
        return count;
    }
    int sync() override { return flushComplete() ? 0 : -1; }

private:
    bool flushComplete() {
        const size_t length = completeUtf8Length(pending);
        if (length == 0)
            return true;
        const int wideLength =
            MultiByteToWideChar(CP_UTF8, 0, pending.data(), int(length), nullptr, 0);
        std::wstring wide(size_t(wideLength), L'\0');
        MultiByteToWideChar(CP_UTF8, 0, pending.data(), int(length), wide.data(), wideLength);
        pending.erase(0, length);
        const wchar_t* next = wide.data();
        DWORD left = DWORD(wide.size());
        while (left > 0) {
            DWORD written = 0;
            if (!WriteConsoleW(console, next, left, &written, nullptr) || written == 0)
                return false;
            next += written;
            left -= written;
        }
        return true;
    }

    HANDLE console;
    std::string pending;
};

bool isConsole(HANDLE handle) {
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && handle != nullptr && GetConsoleMode(handle, &mode);
}

std::unique_ptr<std::streambuf> bufferFor(DWORD standardHandle, FILE* file, std::streambuf* bytes) {
    const HANDLE handle = GetStdHandle(standardHandle);
    if (isConsole(handle))
        return std::make_unique<ConsoleStreamBuffer>(handle);
    // The bytes as written, the line ends added here (the C library's text mode would add a CR
    // before a sequence file's CR LF too).
    _setmode(_fileno(file), _O_BINARY);
    return std::make_unique<CrLfStreamBuffer>(bytes);
}

} // namespace

struct StandardStreams::Streams {
    explicit Streams(std::streambuf* output)
        : outBuffer(bufferFor(STD_OUTPUT_HANDLE, stdout, output)),
          errBuffer(bufferFor(STD_ERROR_HANDLE, stderr, std::cerr.rdbuf())) {}
    std::unique_ptr<std::streambuf> outBuffer;
    std::unique_ptr<std::streambuf> errBuffer;
    std::ostream out{outBuffer.get()};
    std::ostream err{errBuffer.get()};
};

StandardStreams::StandardStreams(std::streambuf* output)
    : streams(std::make_unique<Streams>(output)) {
    // As std::cerr: messages go out at once, in order with the output.
    streams->err.setf(std::ios::unitbuf);
}

StandardStreams::~StandardStreams() {
    streams->out.flush();
    streams->err.flush();
    std::cout.flush();
    std::cerr.flush();
}

std::ostream& StandardStreams::out() {
    return streams->out;
}

std::ostream& StandardStreams::err() {
    return streams->err;
}
#else
struct StandardStreams::Streams {
    explicit Streams(std::streambuf* output) : out(output) {}
    std::ostream out;
};

StandardStreams::StandardStreams(std::streambuf* output)
    : streams(std::make_unique<Streams>(output)) {}

StandardStreams::~StandardStreams() {
    streams->out.flush();
}

std::ostream& StandardStreams::out() {
    return streams->out;
}

std::ostream& StandardStreams::err() {
    return std::cerr;
}
#endif
