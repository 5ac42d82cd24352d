#pragma once

#include <cstdint>
#include <string>

struct hid_device_;

// What a transport call met when it failed: the system error (errno) and hidapi's text.
struct HidError {
    int code = 0;
    std::string text;
};

// One opened HID device, as hidapi's hid_device: its handle, its path and its last error.
// Callers see payload bytes only; on the wire every report is report ID 0 and the payload.
// Results: a byte count, 0 on timeout, -1 on error (then lastError says what). The handle never
// prints: whoever calls it decides who is told. Not for use from two threads at once.
class HidHandle {
public:
    HidHandle() = default;
    ~HidHandle();
    HidHandle(HidHandle&& other) noexcept;
    HidHandle& operator=(HidHandle&& other) noexcept;
    HidHandle(const HidHandle&) = delete;
    HidHandle& operator=(const HidHandle&) = delete;

    // Closes what was open, then opens the device at `path`. On failure lastError holds the
    // system's error of the open.
    bool open(const std::string& path);
    void close();
    bool isOpen() const { return handle != nullptr; }
    // The path of the open device; empty when none is open.
    const std::string& path() const { return devicePath; }
    // What the last call met; empty after a call that the system did not fail, as hidapi's own.
    const HidError& lastError() const { return error; }

    // Lengths above 515 bytes are refused with -1. A write has no timeout of ours: on Linux it is
    // bounded by the kernel (see HidHandle.cpp).
    int send(const uint8_t* data, unsigned len);
    int receive(uint8_t* dest, unsigned cap, int timeoutMs);

private:
    void recordError();

    hid_device_* handle = nullptr;
    std::string devicePath;
    HidError error;
};

// Starts hidapi once per process; false when it cannot start.
bool startHidapi();
