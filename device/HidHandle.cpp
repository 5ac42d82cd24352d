#include "HidHandle.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include <hidapi.h>

namespace {

// Byte 0 is the report ID, bytes 1..515 the payload.
constexpr unsigned TRANSFER_BUFFER_SIZE = 516;
constexpr unsigned MAX_PAYLOAD = TRANSFER_BUFFER_SIZE - 1;

bool hidapiStarted = false;

} // namespace

bool startHidapi() {
    if (!hidapiStarted && hid_init() == 0)
        hidapiStarted = true;
    return hidapiStarted;
}

HidHandle::~HidHandle() {
    close();
}

HidHandle::HidHandle(HidHandle&& other) noexcept
    : handle(std::exchange(other.handle, nullptr)), devicePath(std::move(other.devicePath)),
      error(std::move(other.error)) {}

HidHandle& HidHandle::operator=(HidHandle&& other) noexcept {
    if (this != &other) {
        close();
        handle = std::exchange(other.handle, nullptr);
        devicePath = std::move(other.devicePath);
        error = std::move(other.error);
    }
    return *this;
}

bool HidHandle::open(const std::string& path) {
    close();
    error = {};
    if (!startHidapi())
        return false;
    errno = 0;
    handle = hid_open_path(path.c_str());
    if (!handle) {
        error.code = errno;
        return false;
    }
    devicePath = path;
    return true;
}

void HidHandle::close() {
    if (handle)
        hid_close(handle);
    handle = nullptr;
    devicePath.clear();
}

// hidapi keeps its error text per device and no code; errno holds the code of the system call
// that failed, so it is read first, before anything else can change it.
void HidHandle::recordError() {
    error.code = errno;
    error.text.clear();
    if (const wchar_t* message = hid_error(handle)) {
        for (; *message; ++message)
            error.text += *message < 0x80 ? char(*message) : '?';
    }
}

int HidHandle::send(const uint8_t* data, unsigned len) {
    error = {};
    if (len > MAX_PAYLOAD || !handle)
        return -1;
    // On Linux hid_write is a blocking write() to the hidraw node with no timeout of ours: it is
    // bounded by the kernel, whose USB HID driver gives an output report (interrupt or control
    // transfer) at most USB_CTRL_SET_TIMEOUT, 5 seconds.
    uint8_t staging[TRANSFER_BUFFER_SIZE];
    staging[0] = 0;
    if (len > 0)
        std::memcpy(staging + 1, data, len);
    const int n = hid_write(handle, staging, len + 1);
    if (n < 0) {
        recordError();
        return -1;
    }
    return n == 0 ? -1 : n - 1;
}

int HidHandle::receive(uint8_t* dest, unsigned cap, int timeoutMs) {
    error = {};
    if (cap > MAX_PAYLOAD || !handle)
        return -1;
    // hidapi delivers a report of a device without numbered reports without its ID byte, cut to
    // the length asked for, and returns 0 when nothing came within the timeout.
    uint8_t staging[TRANSFER_BUFFER_SIZE];
    const int n = hid_read_timeout(handle, staging, cap, timeoutMs);
    if (n < 0) {
        recordError();
        return -1;
    }
    const unsigned m = std::min(unsigned(n), cap);
    if (m > 0)
        std::memcpy(dest, staging, m);
    return int(m);
}
