/*
 * Simulates hidraw sound devices in a umockdev testbed. Record turns a HidrawDevice into udev
 * records, and Insert adds them, hooks OnIoctl and OnWrite to a handler for that device, attaches
 * the handler to the node and announces the node with an add uevent. The handlers run on
 * umockdev's thread and pass report traffic to the device's simulated firmware while holding
 * device.lock. Unplug and Plug take the same lock to change the gone and pull state. Unplug undoes
 * Insert step by step, and Plug resets the device and inserts it again on a higher node number.
 */
#include "tests/linux/hidraw_testbed.h"

#include <linux/hidraw.h>
#include <sys/ioctl.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace tonedeck::test {

namespace {

// Plug adds this to the index, so a device first on hidraw0 comes back as hidraw16, then hidraw32,
// and no node name is used twice.
constexpr int kNodesPerReplug = 16;

std::string Hex4(uint16_t value, bool upper) {
    char text[8];
    std::snprintf(text, sizeof text, upper ? "%04X" : "%04x", value);
    return text;
}

// Builds the records in umockdev's text format, with P: path, N: node, E: property and A:
// attribute lines and a blank line between records, and fills syspaths. For port 0 and index 0 the
// paths end in usb1/1-1, 1-1:1.3, 0003:0C76:161B.0001 and hidraw/hidraw0.
std::string Record(const HidrawDevice& device, std::vector<std::string>& syspaths) {
    const std::string port = "1-" + std::to_string(device.port + 1);
    const std::string usb = "/devices/pci0000:00/0000:00:14.0/usb1/" + port;
    const std::string interface = usb + "/" + port + ":1.3";
    const std::string hid = interface + "/0003:" + Hex4(device.vendorId, true) + ":" +
                            Hex4(device.productId, true) + "." +
                            Hex4(static_cast<uint16_t>(device.index + 1), true);
    // The hid device's name carries the node's number, so a device plugged in again is new.
    const std::string raw = hid + "/hidraw/hidraw" + std::to_string(device.index);
    // The records are listed parent first: Unplug removes them from the back, and Insert takes the
    // last one as the hidraw node's syspath.
    syspaths = {"/sys" + usb, "/sys" + interface, "/sys" + hid, "/sys" + raw};
    std::string text =
        "P: " + usb +
        "\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_device\nA: idVendor=" + Hex4(device.vendorId, false) +
        "\nA: idProduct=" + Hex4(device.productId, false) +
        "\nA: bcdDevice=" + Hex4(device.release, false) + "\nA: product=Sound Device\n";
    if (!device.serial.empty()) text += "A: serial=" + device.serial + "\n";
    text += "\nP: " + interface +
            "\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_interface\nA: bInterfaceNumber=03\n\n";
    text += "P: " + hid + "\nE: SUBSYSTEM=hid\nE: HID_ID=0003:0000" + Hex4(device.vendorId, true) +
            ":0000" + Hex4(device.productId, true) + "\n\n";
    text += "P: " + raw + "\nN: hidraw" + std::to_string(device.index) +
            "\nE: SUBSYSTEM=hidraw\nE: DEVNAME=/dev/hidraw" + std::to_string(device.index) +
            "\nA: dev=240:" + std::to_string(device.index) + "\n";
    return text;
}

void Complete(UMockdevIoctlClient* client, long result, int error) {
    umockdev_ioctl_client_complete(client, result, error);
}

// Counts a report; true when the device is (now) pulled out.
bool PulledOut(HidrawDevice& device) {
    if (device.gone) return true;
    // With pullAfter 2, the first two reports pass and the third sets gone and fails; once the
    // device is gone the count stops.
    if (device.pullAfter >= 0 && device.reports >= device.pullAfter) device.gone = true;
    ++device.reports;
    return device.gone;
}

gboolean OnIoctl(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer data) {
    auto& device = *static_cast<HidrawDevice*>(data);
    std::lock_guard guard(device.lock);
    ++device.calls;
    const unsigned long request = umockdev_ioctl_client_get_request(client);
    UMockdevIoctlData* argument = umockdev_ioctl_client_get_arg(client);
    // A pulled device fails any request with ENODEV before the request is decoded or a report is
    // counted.
    if (device.gone) {
        Complete(client, -1, ENODEV);
        return TRUE;
    }
    // Resolves the pointer at offset 0 of the argument to size bytes of the caller's memory, which
    // is the buffer each reply below is written into.
    auto resolve = [&](std::size_t size) {
        return umockdev_ioctl_data_resolve(argument, 0, size, nullptr);
    };
    if (request == HIDIOCGRAWINFO) {
        UMockdevIoctlData* info = resolve(sizeof(hidraw_devinfo));
        // Bus 3 matches the 0003 bus in the hid record's name; the ids are cast to the struct's
        // signed fields and keep their bits.
        hidraw_devinfo answer{3, static_cast<__s16>(device.vendorId),
                              static_cast<__s16>(device.productId)};
        std::memcpy(info->data, &answer, sizeof answer);
        Complete(client, 0, 0);
    } else if (request == HIDIOCGRDESCSIZE) {
        UMockdevIoctlData* size = resolve(sizeof(int));
        // Only the descriptor's count byte depends on the report length, so this size is always
        // 25.
        const int length =
            static_cast<int>(VendorReportDescriptor(device.firmware.outputReportLength()).size());
        std::memcpy(size->data, &length, sizeof length);
        Complete(client, 0, 0);
    } else if (request == HIDIOCGRDESC) {
        UMockdevIoctlData* descriptor = resolve(sizeof(hidraw_report_descriptor));
        const auto bytes = VendorReportDescriptor(device.firmware.outputReportLength());
        // The caller's struct starts with the size it asked for; at most the 25 descriptor bytes
        // are copied after that field, so asking for 4096 copies 25.
        uint32_t asked = 0;
        std::memcpy(&asked, descriptor->data, sizeof asked);
        const uint32_t given = std::min<uint32_t>(asked, static_cast<uint32_t>(bytes.size()));
        std::memcpy(descriptor->data + sizeof(uint32_t), bytes.data(), given);
        Complete(client, 0, 0);
    } else if (_IOC_TYPE(request) == 'H' && _IOC_NR(request) == _IOC_NR(HIDIOCGINPUT(0)) &&
               _IOC_DIR(request) == (_IOC_WRITE | _IOC_READ)) {
        const std::size_t length = _IOC_SIZE(request);
        if (device.oldKernel) {
            Complete(client, -1, EINVAL);
            return TRUE;
        }
        if (PulledOut(device)) {
            Complete(client, -1, ENODEV);
            return TRUE;
        }
        UMockdevIoctlData* report = resolve(length);
        const bool ok =
            device.firmware.ProduceInputReport(std::span<uint8_t>(report->data, length));
        Complete(client, ok ? static_cast<long>(length) : -1, ok ? 0 : EPIPE);
    } else {
        Complete(client, -1, ENOTTY);
    }
    return TRUE;
}

// Takes each write() on the node, whose argument holds the written bytes. The write counts as a
// report, so pullAfter can fail it with ENODEV. Success returns the byte count, and a report the
// firmware refuses fails with EPIPE.
gboolean OnWrite(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer data) {
    auto& device = *static_cast<HidrawDevice*>(data);
    std::lock_guard guard(device.lock);
    ++device.calls;
    UMockdevIoctlData* argument = umockdev_ioctl_client_get_arg(client);
    if (PulledOut(device)) {
        Complete(client, -1, ENODEV);
        return TRUE;
    }
    const std::size_t length = static_cast<std::size_t>(argument->data_len);
    const bool ok =
        device.firmware.HandleOutputReport(std::span<const uint8_t>(argument->data, length));
    Complete(client, ok ? static_cast<long>(length) : -1, ok ? 0 : EPIPE);
    return TRUE;
}

}  // namespace

std::vector<uint8_t> VendorReportDescriptor(uint16_t length) {
    const uint8_t count = static_cast<uint8_t>(length - 1);
    return {0x06, 0x00, 0xFF,        // usage page (vendor)
            0x09, 0x01, 0xA1, 0x01,  // usage 1, application collection
            0x15, 0x00, 0x26, 0xFF, 0x00, 0x75, 0x08, 0x95, count,  // 0..255, 8 bits, count
            0x09, 0x01, 0x81, 0x02,                                 // input
            0x09, 0x01, 0x91, 0x02,                                 // output
            0xC0};
}

HidrawTestbed::HidrawTestbed() : testbed_(umockdev_testbed_new()) {
    if (!umockdev_in_mock_environment()) {
        throw std::runtime_error("not under umockdev-wrapper: the hidraw tests need its preload");
    }
}

HidrawTestbed::~HidrawTestbed() {
    for (auto& device : devices_) {
        if (device->handler) g_object_unref(device->handler);
    }
    g_object_unref(testbed_);
}

std::string HidrawTestbed::RootDir() const {
    gchar* root = umockdev_testbed_get_root_dir(testbed_);
    std::string text = root;
    g_free(root);
    return text;
}

std::string HidrawTestbed::NodeFile(const HidrawDevice& device) const {
    return RootDir() + device.node;
}

// The records come first so that syspaths and syspath exist, then the handler is attached, and the
// add uevent is sent last, when the node already answers. The device's address is the signal data.
void HidrawTestbed::Insert(HidrawDevice& device) {
    GError* error = nullptr;
    if (!umockdev_testbed_add_from_string(testbed_, Record(device, device.syspaths).c_str(),
                                          &error)) {
        const std::string message = error->message;
        g_error_free(error);
        throw std::runtime_error("umockdev: " + message);
    }
    device.syspath = device.syspaths.back();
    device.handler = umockdev_ioctl_base_new();
    g_signal_connect(device.handler, "handle-ioctl", G_CALLBACK(OnIoctl), &device);
    g_signal_connect(device.handler, "handle-write", G_CALLBACK(OnWrite), &device);
    if (!umockdev_testbed_attach_ioctl(testbed_, device.node.c_str(), device.handler, &error)) {
        const std::string message = error->message;
        g_error_free(error);
        throw std::runtime_error("umockdev attach_ioctl: " + message);
    }
    umockdev_testbed_uevent(testbed_, device.syspath.c_str(), "add");
}

HidrawDevice& HidrawTestbed::Add(int index, uint16_t vendorId, uint16_t productId,
                                 std::string serial, uint16_t release) {
    // The unique_ptr keeps the device at one address while devices_ grows, which the handlers'
    // data pointer and the returned reference rely on.
    auto& device = *devices_.emplace_back(std::make_unique<HidrawDevice>());
    device.vendorId = vendorId;
    device.productId = productId;
    device.release = release;
    device.serial = std::move(serial);
    device.index = index;
    // The port is set only here; Plug moves the index but not the port, so the USB path stays the
    // same.
    device.port = index;
    device.node = "/dev/hidraw" + std::to_string(index);
    Insert(device);
    return device;
}

// gone is set under the lock first, so a request arriving meanwhile fails with ENODEV. Then come
// the remove uevent, the detach, the records child first, and the handler, which is left null for
// the destructor.
void HidrawTestbed::Unplug(HidrawDevice& device) {
    {
        std::lock_guard guard(device.lock);
        device.gone = true;
    }
    umockdev_testbed_uevent(testbed_, device.syspath.c_str(), "remove");
    umockdev_testbed_detach_ioctl(testbed_, device.node.c_str(), nullptr);
    for (auto it = device.syspaths.rbegin(); it != device.syspaths.rend(); ++it) {
        umockdev_testbed_remove_device(testbed_, it->c_str());
    }
    g_object_unref(device.handler);
    device.handler = nullptr;
}

// The pull state and firmware are reset under the lock, while calls and oldKernel are kept. A
// device on index 0 comes back on hidraw16, and its hid name ends in .0011.
void HidrawTestbed::Plug(HidrawDevice& device) {
    {
        std::lock_guard guard(device.lock);
        device.gone = false;
        device.pullAfter = -1;
        device.reports = 0;
        device.firmware.PowerOn();
    }
    device.index += kNodesPerReplug;
    device.node = "/dev/hidraw" + std::to_string(device.index);
    Insert(device);
}

}  // namespace tonedeck::test
