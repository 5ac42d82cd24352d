#include "HidrawLights.h"

#include "DeviceIds.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <link.h>
#include <linux/hidraw.h>
#include <linux/input.h>
#include <mutex>
#include <stdexcept>
#include <stdlib.h>
#include <termios.h>
#include <umockdev.h>
#include <unistd.h>
#include <utility>

namespace {

// One top-level collection on the light's vendor page and usage, with 32-byte input and output
// reports and no report IDs.
constexpr uint8_t REPORT_DESCRIPTOR[] = {
    0x06,
    uint8_t(LUMASTRAND_USAGE_PAGE),
    uint8_t(LUMASTRAND_USAGE_PAGE >> 8), // usage page
    0x0A,
    uint8_t(LUMASTRAND_USAGE),
    uint8_t(LUMASTRAND_USAGE >> 8), // usage
    0xA1,
    0x01, // application
    0x15,
    0x00,
    0x26,
    0xFF,
    0x00,
    0x75,
    0x08,
    0x95,
    REPORT_SIZE, // 32 bytes 0..255
    0x09,
    0x01,
    0x81,
    0x02, // input
    0x09,
    0x02,
    0x91,
    0x02, // output
    0xC0, // end
};

bool fail(UMockdevIoctlClient* client, int error) {
    umockdev_ioctl_client_complete(client, -1, error);
    return true;
}

// Copies `bytes` into the memory the client's ioctl argument points to.
bool answerIoctl(UMockdevIoctlClient* client, size_t size, const void* bytes, size_t offset,
                 size_t length) {
    GError* error = nullptr;
    UMockdevIoctlData* target =
        umockdev_ioctl_data_resolve(umockdev_ioctl_client_get_arg(client), 0, size, &error);
    if (!target) {
        g_clear_error(&error);
        return fail(client, EFAULT);
    }
    umockdev_ioctl_data_update(target, offset, static_cast<guint8*>(const_cast<void*>(bytes)),
                               int(length));
    umockdev_ioctl_client_complete(client, 0, 0);
    return true;
}

} // namespace

struct HidrawLights::Testbed {
    UMockdevTestbed* bed = umockdev_testbed_new();
    ~Testbed() { g_object_unref(bed); }
};

// One light's node. Reports the model sends wait in `inbox`; for each one a byte waits in the
// pty, so that hidapi's poll on the node turns readable, and each read takes one of each.
struct HidrawLights::Node {
    vdev::VirtualDevice model;
    uint64_t modelHandle = 0;
    UMockdevTestbed* bed = nullptr;
    std::string sysPath;
    int master = -1; // the testbed's; never closed here (see hangUp)
    int slave = -1;  // ours, kept open: a pty master whose slaves are all closed reads EIO
    UMockdevIoctlBase* handler = nullptr;
    std::mutex mutex;
    // Each report the model sent, with its length: a cut reply stays cut.
    std::deque<std::pair<vdev::Report, int>> inbox;
    bool gone = false;

    // Takes every report the model has sent into the inbox.
    void collectInput() {
        vdev::Report report{};
        for (int length;
             (length = model.readReport(modelHandle, report.data(), report.size(), 0).result) >
             0;) {
            inbox.emplace_back(report, length);
            const char signal = 'r';
            if (::write(master, &signal, 1) != 1)
                return;
        }
    }

    // Closing the pty master is what makes every reader's poll see POLLHUP; /dev/null takes its
    // descriptor number, which the testbed closes when it goes. The node is no longer listed.
    void hangUp() {
        if (gone)
            return;
        gone = true;
        const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
        ::dup2(null, master);
        ::close(null);
        umockdev_testbed_remove_device(bed, sysPath.c_str());
    }

    static gboolean onIoctl(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer) {
        const int size = sizeof REPORT_DESCRIPTOR;
        switch (umockdev_ioctl_client_get_request(client)) {
        case HIDIOCGRDESCSIZE:
            return answerIoctl(client, sizeof size, &size, 0, sizeof size);
        case HIDIOCGRDESC:
            // struct hidraw_report_descriptor: the size the caller asks for, then the bytes.
            return answerIoctl(client, sizeof(hidraw_report_descriptor), REPORT_DESCRIPTOR,
                               offsetof(hidraw_report_descriptor, value), size);
        case HIDIOCGRAWINFO: {
            const hidraw_devinfo info{BUS_USB, __s16(LUMASTRAND_VENDOR_ID),
                                      __s16(LUMASTRAND_PRODUCT_ID)};
            return answerIoctl(client, sizeof info, &info, 0, sizeof info);
        }
        default:
            return fail(client, ENOTTY);
        }
    }

    // hidraw takes report ID 0 and the 32 bytes, as the kernel does for a device without
    // numbered reports.
    static gboolean onWrite(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer self) {
        Node& node = *static_cast<Node*>(self);
        const UMockdevIoctlData* data = umockdev_ioctl_client_get_arg(client);
        std::lock_guard lock(node.mutex);
        if (node.gone)
            return fail(client, ENODEV);
        const vdev::Transfer written = node.model.writeReport(
            node.modelHandle, static_cast<const uint8_t*>(data->data), size_t(data->data_len));
        if (written.result < 0) {
            if (written.errorCode == ENODEV)
                node.hangUp();
            return fail(client, written.errorCode);
        }
        node.collectInput();
        umockdev_ioctl_client_complete(client, data->data_len, 0);
        return true;
    }

    // One report per read, cut to the length asked for; EAGAIN when none is waiting.
    static gboolean onRead(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer self) {
        Node& node = *static_cast<Node*>(self);
        UMockdevIoctlData* data = umockdev_ioctl_client_get_arg(client);
        std::lock_guard lock(node.mutex);
        if (node.gone)
            return fail(client, ENODEV);
        node.collectInput();
        if (node.inbox.empty())
            return fail(client, EAGAIN);
        auto [report, sent] = node.inbox.front();
        node.inbox.pop_front();
        char signal;
        (void)!::read(node.slave, &signal, 1);
        const int length = std::min(sent, int(data->data_len));
        umockdev_ioctl_data_update(data, 0, report.data(), length);
        umockdev_ioctl_client_complete(client, length, 0);
        return true;
    }
};

// umockdev_in_mock_environment() says no even under the preload (umockdev 0.17): the loaded
// objects are asked instead.
std::string HidrawLights::unavailableReason() {
    const auto isPreload = [](dl_phdr_info* info, size_t, void*) {
        return info->dlpi_name && std::strstr(info->dlpi_name, "libumockdev-preload") ? 1 : 0;
    };
    if (::dl_iterate_phdr(isPreload, nullptr) == 0)
        return "libumockdev-preload.so.0 is not loaded (the program starts itself under it; "
               "umockdev's library may be missing)";
    return {};
}

HidrawLights::HidrawLights(unsigned count) : testbed(std::make_unique<Testbed>()) {
    for (unsigned index = 0; index < count; ++index) {
        auto node = std::make_unique<Node>();
        node->bed = testbed->bed;
        node->modelHandle = node->model.openHandle();
        const std::string number = std::to_string(index);
        const std::string serial = "LIGHT" + number;
        // The hid device carries what hidapi reads from its uevent and its report descriptor.
        gchar* hid = umockdev_testbed_add_device(
            testbed->bed, "hid", ("0003:16C0:05DF.000" + number).c_str(), nullptr, nullptr,
            "HID_ID", "0003:000016C0:000005DF", "HID_NAME", "Test light", "HID_UNIQ",
            serial.c_str(), nullptr);
        umockdev_testbed_set_attribute_binary(testbed->bed, hid, "report_descriptor",
                                              const_cast<guint8*>(REPORT_DESCRIPTOR),
                                              sizeof REPORT_DESCRIPTOR);
        // The hidraw device below it, with a device node (a pty) and the link hidapi follows.
        node->sysPath = std::string(hid) + "/hidraw/hidraw" + number;
        const std::string record = "P: " + node->sysPath.substr(4) + "\nN: hidraw" + number +
                                   "\nE: SUBSYSTEM=hidraw\nE: DEVNAME=/dev/hidraw" + number +
                                   "\nA: dev=239:" + number + "\n\n";
        g_free(hid);
        GError* error = nullptr;
        if (!umockdev_testbed_add_from_string(testbed->bed, record.c_str(), &error)) {
            const std::string message = error->message;
            g_clear_error(&error);
            throw std::runtime_error("umockdev: " + message);
        }
        umockdev_testbed_set_attribute_link(testbed->bed, node->sysPath.c_str(), "device", "../..");
        node->master = umockdev_testbed_get_dev_fd(testbed->bed, path(index).c_str());
        if (node->master < 0)
            throw std::runtime_error("umockdev made no pty for " + path(index));
        node->slave = ::open(::ptsname(node->master), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        termios raw{};
        ::tcgetattr(node->slave, &raw);
        ::cfmakeraw(&raw);
        ::tcsetattr(node->slave, TCSANOW, &raw);

        node->handler =
            static_cast<UMockdevIoctlBase*>(g_object_new(umockdev_ioctl_base_get_type(), nullptr));
        g_signal_connect(node->handler, "handle-ioctl", G_CALLBACK(Node::onIoctl), node.get());
        g_signal_connect(node->handler, "handle-write", G_CALLBACK(Node::onWrite), node.get());
        g_signal_connect(node->handler, "handle-read", G_CALLBACK(Node::onRead), node.get());
        if (!umockdev_testbed_attach_ioctl(testbed->bed, path(index).c_str(), node->handler,
                                           &error)) {
            const std::string message = error->message;
            g_clear_error(&error);
            throw std::runtime_error("umockdev: " + message);
        }
        nodes.push_back(std::move(node));
    }
}

HidrawLights::~HidrawLights() {
    for (unsigned index = 0; index < nodes.size(); ++index) {
        umockdev_testbed_detach_ioctl(testbed->bed, path(index).c_str(), nullptr);
        g_object_unref(nodes[index]->handler);
        ::close(nodes[index]->slave);
    }
}

std::string HidrawLights::path(unsigned index) {
    return "/dev/hidraw" + std::to_string(index);
}

vdev::VirtualDevice& HidrawLights::light(unsigned index) {
    return nodes.at(index)->model;
}

void HidrawLights::unplug(unsigned index) {
    Node& node = *nodes.at(index);
    std::lock_guard lock(node.mutex);
    node.hangUp();
}
