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

#include "CommandResult.h"

namespace {

// Devices opened by the last hidOpen, numbered from 0 in the order they were accepted.
std::vector<HidHandle> devices;
std::mutex readLock;
std::mutex writeLock;
HidOpenSummary lastOpenSummary;

HidHandle* hidFind(int num) {
    if (devices.empty() || num >= int(devices.size()))
        return nullptr;
    return &devices[std::max(num, 0)];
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
    HidHandle handle;
    if (!handle.open(path)) {
        ++lastOpenSummary.failed;
        lastOpenSummary.lastError = handle.lastError().code;
        return false;
    }
    try {
        devices.push_back(std::move(handle));
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// A transfer that the system failed prints the handle's error line; the refusals before any
// transfer (a length too long, no device) print nothing.
int printingError(const HidHandle& device, int result) {
    if (result < 0 && (device.lastError().code != 0 || !device.lastError().text.empty()))
        std::printf("%s\n", transportErrorLine(device.lastError()).c_str());
    return result;
}

} // namespace

int hidOpen(int max, int vendor, int product, int usagePage, int usage) {
    int count = 0;
    lastOpenSummary = {};
    devices.clear();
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

HidOpenSummary hidLastOpenSummary() {
    return lastOpenSummary;
}

int hidSend(int num, const uint8_t* data, unsigned len, int timeoutMs) {
    HidHandle* device = hidFind(num);
    if (!device)
        return -1;
    std::lock_guard lock(writeLock);
    // The handle's write has no timeout of its own (HidHandle::send).
    (void)timeoutMs;
    return printingError(*device, device->send(data, len));
}

int hidReceive(int num, uint8_t* dest, unsigned cap, int timeoutMs) {
    HidHandle* device = hidFind(num);
    if (!device)
        return -1;
    std::lock_guard lock(readLock);
    return printingError(*device, device->receive(dest, cap, timeoutMs));
}
