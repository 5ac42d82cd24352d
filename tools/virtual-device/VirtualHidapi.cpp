// The hidapi functions the device layer calls, served by the simulated bus instead of hidraw.
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <memory>
#include <mutex>
#include <string>

#include <hidapi.h>

#include "RemoteLight.h"
#include "VirtualDevice.h"

// A hidapi handle points either at a bus device with one of its handle ids, or at a remote light's
// handle with the device left null.
struct hid_device_ {
    // Bus devices are never destroyed, so this stays valid after unplugging.
    vdev::VirtualDevice* device;
    uint64_t handle; // the device's handle, with its own input queue
    // Chooses hid_read's timeout: 0 when set, else -1.
    bool nonBlocking;
    // The last failure on this handle, for hid_error; it is cleared after each successful or
    // timed-out transfer.
    std::wstring error;
    std::unique_ptr<vdev::RemoteHandle> remote; // set for a handle on a light in another process
};

namespace {

constexpr const char* PATH_PREFIX = "vdev:";
// The only path that reaches the remote light, and only while its open callback is set.
constexpr const char* REMOTE_PATH = "vlight:0";

std::mutex remoteMutex;

// Built on first use: the preloaded library sets it from a load-time constructor, which may run
// before this file's globals are initialised.
vdev::RemoteLight& remoteLight() {
    static vdev::RemoteLight light;
    return light;
}

// Returns a copy, so the callbacks run without remoteMutex held, and a concurrent setRemoteLight
// does not disturb a call already running.
vdev::RemoteLight currentRemoteLight() {
    std::lock_guard lock(remoteMutex);
    return remoteLight();
}

// Counts handles from both the bus and the remote light, for openHandleCount.
std::atomic<int> openHandles{0};
std::mutex globalErrorMutex;
std::wstring globalError;

// Errors from calls that have no handle yet; hid_error(nullptr) reports them.
void setGlobalError(int code, const wchar_t* text) {
    std::lock_guard lock(globalErrorMutex);
    globalError = text;
    errno = code;
}

wchar_t* copyWide(const wchar_t* text) {
    // malloc'd so hid_free_enumeration can free it with free().
    const size_t size = (std::wcslen(text) + 1) * sizeof(wchar_t);
    return static_cast<wchar_t*>(std::memcpy(std::malloc(size), text, size));
}

// Frees like hid_free_enumeration, so a caller may mix both.
hid_device_info* newInfo(unsigned index, const vdev::VirtualDevice& device, vdev::Usage usage) {
    // calloc leaves next and the unset strings null.
    auto* info = static_cast<hid_device_info*>(std::calloc(1, sizeof(hid_device_info)));
    // The path carries the bus index: device 2 gets "vdev:2" and serial "3".
    info->path = strdup((PATH_PREFIX + std::to_string(index)).c_str());
    info->vendor_id = device.vendor();
    info->product_id = device.product();
    info->serial_number = copyWide(std::to_wstring(index + 1).c_str());
    info->release_number = 0x0100;
    info->manufacturer_string = copyWide(L"Virtual");
    info->product_string = copyWide(L"Virtual light device");
    info->usage_page = usage.page;
    info->usage = usage.usage;
    info->interface_number = 0;
    info->bus_type = HID_API_BUS_USB;
    return info;
}

int finish(hid_device* dev, const vdev::Transfer& transfer) {
    if (transfer.result < 0) {
        dev->error = transfer.errorText;
        errno = transfer.errorCode;
    } else {
        dev->error.clear();
    }
    return transfer.result;
}

int unsupported(hid_device* dev) {
    dev->error = L"Not supported by the virtual device";
    errno = ENOSYS;
    return -1;
}

} // namespace

namespace vdev {

int openHandleCount() {
    return openHandles.load();
}

void setRemoteLight(RemoteLight light) {
    std::lock_guard lock(remoteMutex);
    remoteLight() = std::move(light);
}

} // namespace vdev

extern "C" {

int HID_API_EXPORT hid_init(void) {
    return 0;
}

int HID_API_EXPORT hid_exit(void) {
    return 0;
}

hid_device_info* HID_API_EXPORT hid_enumerate(unsigned short vendor_id, unsigned short product_id) {
    hid_device_info* first = nullptr;
    hid_device_info** tail = &first;
    const vdev::RemoteLight remote = currentRemoteLight();
    // The remote light serves only while its plugged callback gives a value; no callback or no
    // value falls through to the simulated bus.
    if (const auto plugged = remote.plugged ? remote.plugged() : std::nullopt) {
        // The light stands in for the whole bus; it has the identity of a power-on device.
        static const vdev::VirtualDevice identity;
        // A zero vendor or product ID matches any.
        if (!*plugged || (vendor_id && identity.vendor() != vendor_id) ||
            (product_id && identity.product() != product_id))
            return nullptr;
        for (const vdev::Usage& usage : identity.usages()) {
            *tail = newInfo(0, identity, usage);
            // Each entry gets REMOTE_PATH, so hid_open_path sends opens to the remote light.
            std::free((*tail)->path);
            (*tail)->path = strdup(REMOTE_PATH);
            tail = &(*tail)->next;
        }
        return first;
    }
    // Absent devices are skipped but keep their index, so paths match bus positions even with
    // gaps.
    for (unsigned index = 0; index < vdev::busSize(); ++index) {
        vdev::VirtualDevice& device = vdev::virtualDevice(index);
        if (!device.present())
            continue;
        if ((vendor_id && device.vendor() != vendor_id) ||
            (product_id && device.product() != product_id))
            continue;
        // One entry per usage, all with the same path.
        for (const vdev::Usage& usage : device.usages()) {
            *tail = newInfo(index, device, usage);
            tail = &(*tail)->next;
        }
    }
    return first;
}

void HID_API_EXPORT hid_free_enumeration(hid_device_info* devs) {
    while (devs) {
        hid_device_info* next = devs->next;
        std::free(devs->path);
        std::free(devs->serial_number);
        std::free(devs->manufacturer_string);
        std::free(devs->product_string);
        std::free(devs);
        devs = next;
    }
}

hid_device* HID_API_EXPORT hid_open_path(const char* path) {
    const vdev::RemoteLight remote = currentRemoteLight();
    // Without an open callback, REMOTE_PATH fails the prefix check below and gives ENOENT.
    if (path && remote.open && std::strcmp(path, REMOTE_PATH) == 0) {
        vdev::Transfer failure;
        auto handle = remote.open(failure);
        if (!handle) {
            setGlobalError(failure.errorCode, failure.errorText.c_str());
            return nullptr;
        }
        ++openHandles;
        return new hid_device_{nullptr, 0, false, {}, std::move(handle)};
    }
    const size_t prefixLength = std::strlen(PATH_PREFIX);
    if (!path || std::strncmp(path, PATH_PREFIX, prefixLength) != 0) {
        setGlobalError(ENOENT, L"No such file or directory");
        return nullptr;
    }
    char* end = nullptr;
    const unsigned long index = std::strtoul(path + prefixLength, &end, 10);
    // Trailing characters after the index and indices past the bus are both rejected.
    if (*end != '\0' || index >= vdev::busSize()) {
        setGlobalError(ENOENT, L"No such file or directory");
        return nullptr;
    }
    vdev::VirtualDevice& device = vdev::virtualDevice(unsigned(index));
    // Absence is checked before permission, so an unplugged device reports ENOENT rather than
    // EACCES.
    if (!device.present()) {
        setGlobalError(ENOENT, L"No such file or directory");
        return nullptr;
    }
    if (!device.openable()) {
        setGlobalError(EACCES, L"Permission denied");
        return nullptr;
    }
    ++openHandles;
    return new hid_device_{&device, device.openHandle(), false, {}, nullptr};
}

hid_device* HID_API_EXPORT hid_open(unsigned short vendor_id, unsigned short product_id,
                                    const wchar_t*) {
    hid_device_info* devs = hid_enumerate(vendor_id, product_id);
    // Opens the first match only; the serial number argument is ignored. When the open fails,
    // hid_open_path's error stands.
    hid_device* dev = devs ? hid_open_path(devs->path) : nullptr;
    if (!devs)
        setGlobalError(ENOENT, L"No HID devices with requested VID/PID found in the system.");
    hid_free_enumeration(devs);
    return dev;
}

int HID_API_EXPORT hid_write(hid_device* dev, const unsigned char* data, size_t length) {
    if (dev->remote)
        return finish(dev, dev->remote->write(data, length));
    return finish(dev, dev->device->writeReport(dev->handle, data, length));
}

int HID_API_EXPORT hid_read_timeout(hid_device* dev, unsigned char* data, size_t length,
                                    int milliseconds) {
    if (dev->remote)
        return finish(dev, dev->remote->read(data, length, milliseconds));
    return finish(dev, dev->device->readReport(dev->handle, data, length, milliseconds));
}

int HID_API_EXPORT hid_read(hid_device* dev, unsigned char* data, size_t length) {
    // Blocking reads pass -1, which waits for a reply still travelling but returns 0 at once on an
    // empty queue.
    return hid_read_timeout(dev, data, length, dev->nonBlocking ? 0 : -1);
}

int HID_API_EXPORT hid_set_nonblocking(hid_device* dev, int nonblock) {
    dev->nonBlocking = nonblock != 0;
    return 0;
}

void HID_API_EXPORT hid_close(hid_device* dev) {
    if (!dev)
        return;
    // Deleting the handle also destroys any remote handle it owns.
    --openHandles;
    if (dev->device)
        dev->device->closeHandle(dev->handle);
    delete dev;
}

const wchar_t* HID_API_EXPORT hid_error(hid_device* dev) {
    if (dev)
        return dev->error.empty() ? L"Success" : dev->error.c_str();
    std::lock_guard lock(globalErrorMutex);
    // The returned pointer is into globalError, so a later global error replaces the text it
    // shows.
    return globalError.empty() ? L"Success" : globalError.c_str();
}

// Not used by the device layer; answered so that a stray call on a virtual handle fails cleanly
// instead of reaching the system's hidapi with a handle it does not know.
int HID_API_EXPORT hid_send_feature_report(hid_device* dev, const unsigned char*, size_t) {
    // Each of these sets ENOSYS and the handle's error, and returns -1.
    return unsupported(dev);
}

int HID_API_EXPORT hid_get_feature_report(hid_device* dev, unsigned char*, size_t) {
    return unsupported(dev);
}

int HID_API_EXPORT hid_get_input_report(hid_device* dev, unsigned char*, size_t) {
    return unsupported(dev);
}

int HID_API_EXPORT hid_get_manufacturer_string(hid_device* dev, wchar_t*, size_t) {
    return unsupported(dev);
}

int HID_API_EXPORT hid_get_product_string(hid_device* dev, wchar_t*, size_t) {
    return unsupported(dev);
}

int HID_API_EXPORT hid_get_serial_number_string(hid_device* dev, wchar_t*, size_t) {
    return unsupported(dev);
}

int HID_API_EXPORT hid_get_indexed_string(hid_device* dev, int, wchar_t*, size_t) {
    return unsupported(dev);
}

} // extern "C"
