#pragma once

#include <streambuf>
#include <string>

// Which of the standard descriptors 0, 1 and 2 the tool was started without.
struct ClosedDescriptors {
    bool input = false;
    bool output = false;
    bool error = false;
};

// Opens each closed standard descriptor on the null device, so that the next file or light the
// tool opens cannot take its number and receive what was meant for standard output.
ClosedDescriptors reopenClosedStandardDescriptors();

// Standard output written straight to descriptor 1, keeping the system's reason for a failed
// write (a full disk, a closed pipe, a descriptor that was closed).
class StandardOutputBuffer : public std::streambuf {
public:
    explicit StandardOutputBuffer(bool closed);
    ~StandardOutputBuffer() override;

    // The system's reason for the first failed write; empty while every write went through.
    const std::string& failure() const { return failureText; }

protected:
    int_type overflow(int_type c) override;
    int sync() override;
    std::streamsize xsputn(const char* data, std::streamsize size) override;

private:
    bool flushBuffer();
    bool writeAll(const char* data, size_t size);

    bool closed;
    std::string failureText;
    char buffer[8192];
};
