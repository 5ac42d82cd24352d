#include "HidTransport.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include <hidapi.h>

namespace {

// Byte 0 is the report ID, bytes 1..515 the payload.
constexpr unsigned TRANSFER_BUFFER_SIZE = 516;
constexpr unsigned MAX_PAYLOAD = TRANSFER_BUFFER_SIZE - 1;

struct HidDevice {
    hid_device* handle;
    int open;
    std::string path;
};

// Devices opened by the last hidOpen, numbered from 0 in the order they were accepted.
std::vector<HidDevice> devices;
bool hidapiStarted = false;
std::mutex readLock;
std::mutex writeLock;
HidOpenSummary lastOpenSummary;
std::function<void(const std::string&)> errorSink;

HidDevice* hidFind(int num) {
    if (devices.empty() || num >= int(devices.size()))
        return nullptr;
    return &devices[std::max(num, 0)];
}

bool hidAdd(const HidDevice& record) {
    try {
        devices.push_back(record);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

void hidClose(HidDevice& record) {
    hid_close(record.handle);
    record.handle = nullptr;
}

void hidCloseAll() {
    for (HidDevice& record : devices)
        hidClose(record);
    devices.clear();
}

// hidapi keeps its error text per device and no code; errno holds the code of the system call
// that failed, so it is read first, before anything else can change it.
void printLastError(hid_device* handle) {
    const long code = errno;
    std::string text;
    if (const wchar_t* message = hid_error(handle)) {
        for (; *message; ++message)
            text += *message < 0x80 ? char(*message) : '?';
    }
    if (errorSink)
        errorSink("err " + std::to_string(code) + ": " + text);
    else
        std::printf("err %ld: %s\n", code, text.c_str());
}

bool passes(int filter, unsigned short value) {
    return filter < 1 || filter == value;
}

struct Filters {
    int vendor, product, usagePage, usage;

    bool pass(const hid_device_info& info) const {
        return passes(vendor, info.vendor_id) && passes(product, info.product_id) &&
               passes(usagePage, info.usage_page) && passes(usage, info.usage);
    }
};

// Whether an earlier entry of the list already made the transport try this entry's path.
bool pathTriedBefore(const hid_device_info* list, const hid_device_info& entry,
                     const Filters& filters) {
    for (const hid_device_info* earlier = list; earlier != &entry; earlier = earlier->next) {
        if (earlier->path && filters.pass(*earlier) && std::strcmp(earlier->path, entry.path) == 0)
            return true;
    }
    return false;
}

bool startHidapi() {
    if (!hidapiStarted && hid_init() == 0)
        hidapiStarted = true;
    return hidapiStarted;
}

// Lists the matching devices, each path once, and hands each to `visit` until it returns false.
template <typename Visit> void forEachMatchingPath(const Filters& filters, Visit visit) {
    hid_device_info* const list = hid_enumerate(0, 0);
    for (const hid_device_info* info = list; info; info = info->next) {
        if (!info->path || !filters.pass(*info) || pathTriedBefore(list, *info, filters))
            continue;
        if (!visit(info->path))
            break;
    }
    hid_free_enumeration(list);
}

// Opens one listed device into the open set, counting it in the summary.
bool openListed(const char* path) {
    ++lastOpenSummary.matching;
    errno = 0;
    hid_device* handle = hid_open_path(path);
    if (!handle) {
        ++lastOpenSummary.failed;
        lastOpenSummary.lastError = errno;
        return false;
    }
    if (!hidAdd({handle, 1, path})) {
        hid_close(handle);
        return false;
    }
    return true;
}

} // namespace

int hidOpen(int max, int vendor, int product, int usagePage, int usage) {
    int count = 0;
    lastOpenSummary = {};
    if (!devices.empty())
        hidCloseAll();
    if (max < 1 || !startHidapi())
        return 0;

    // hidapi lists a device once per top-level usage, all entries with the same path: the
    // device qualifies if any of its entries passes, and each path is tried at most once.
    forEachMatchingPath(Filters{vendor, product, usagePage, usage}, [&](const char* path) {
        if (openListed(path))
            ++count;
        return count < max;
    });
    return count;
}

std::vector<std::string> hidMatchingPaths(int vendor, int product, int usagePage, int usage) {
    std::vector<std::string> paths;
    if (!startHidapi())
        return paths;
    forEachMatchingPath(Filters{vendor, product, usagePage, usage}, [&](const char* path) {
        paths.emplace_back(path);
        return true;
    });
    return paths;
}

int hidOpenPath(const std::string& path, int vendor, int product, int usagePage, int usage) {
    lastOpenSummary = {};
    if (!devices.empty())
        hidCloseAll();
    if (!startHidapi())
        return 0;
    int count = 0;
    forEachMatchingPath(Filters{vendor, product, usagePage, usage}, [&](const char* listed) {
        if (path != listed)
            return true;
        count = openListed(listed) ? 1 : 0;
        return false;
    });
    return count;
}

std::string hidOpenedPath(int num) {
    const HidDevice* device = hidFind(num);
    return device ? device->path : std::string();
}

void hidSetErrorSink(std::function<void(const std::string& line)> sink) {
    errorSink = std::move(sink);
}

HidOpenSummary hidLastOpenSummary() {
    return lastOpenSummary;
}

int hidSend(int num, const uint8_t* data, unsigned len, int timeoutMs) {
    if (len > MAX_PAYLOAD)
        return -1;
    HidDevice* device = hidFind(num);
    if (!device || !device->open)
        return -1;

    // On Linux hid_write is a blocking write() to the hidraw node with no timeout of ours: it is
    // bounded by the kernel, whose USB HID driver gives an output report (interrupt or control
    // transfer) at most USB_CTRL_SET_TIMEOUT, 5 seconds. timeoutMs only bounds reads there.
    (void)timeoutMs;
    std::lock_guard lock(writeLock);
    uint8_t staging[TRANSFER_BUFFER_SIZE];
    staging[0] = 0;
    if (len > 0)
        std::memcpy(staging + 1, data, len);
    const int n = hid_write(device->handle, staging, len + 1);
    if (n < 0) {
        printLastError(device->handle);
        return -1;
    }
    return n == 0 ? -1 : n - 1;
}

int hidReceive(int num, uint8_t* dest, unsigned cap, int timeoutMs) {
    if (cap > MAX_PAYLOAD)
        return -1;
    HidDevice* device = hidFind(num);
    if (!device || !device->open)
        return -1;

    // hidapi delivers a report of a device without numbered reports without its ID byte, cut to
    // the length asked for, and returns 0 when nothing came within the timeout.
    std::lock_guard lock(readLock);
    uint8_t staging[TRANSFER_BUFFER_SIZE];
    const int n = hid_read_timeout(device->handle, staging, cap, timeoutMs);
    if (n < 0) {
        printLastError(device->handle);
        return -1;
    }
    const unsigned m = std::min(unsigned(n), cap);
    if (m > 0)
        std::memcpy(dest, staging, m);
    return int(m);
}
