#pragma once

#include <memory>
#include <ostream>
#include <streambuf>
#include <string_view>

// Passes text on to another buffer with each line ended by CR LF, as Windows programs write text
// into files and pipes. A line that already ends with CR LF (every line of a sequence file) passes
// unchanged, so that `download -` stays byte for byte the file.
class CrLfStreamBuffer : public std::streambuf {
public:
    explicit CrLfStreamBuffer(std::streambuf* target) : target(target) {}

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int sync() override;

private:
    std::streambuf* target;
    bool lastWasCr = false;
};

// The length of the longest start of `text` that ends on a whole UTF-8 sequence: what can be
// converted now, the rest waiting for the bytes that complete it.
size_t completeUtf8Length(std::string_view text);

// Standard output and error as the tool writes them, in UTF-8. On Windows a console gets the
// text through the console's Unicode output, whatever its code page; a file or a pipe gets the
// UTF-8 bytes with CR LF line ends. Elsewhere they are the bytes as written. `output` is where
// standard output's bytes go (it keeps the reason for a failed write); error goes to std::cerr.
class StandardStreams {
public:
    explicit StandardStreams(std::streambuf* output);
    ~StandardStreams();
    StandardStreams(const StandardStreams&) = delete;
    StandardStreams& operator=(const StandardStreams&) = delete;

    std::ostream& out();
    std::ostream& err();

private:
    struct Streams;
    std::unique_ptr<Streams> streams;
};
