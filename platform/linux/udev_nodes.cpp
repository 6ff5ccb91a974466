/*
 * Builds DeviceNode records for hidraw nodes through libudev: each node's device path, the vendor
 * and product from its hid parent's HID_ID, and, when a USB device sits above it, its release,
 * serial and product name. List scans once; StartWatching opens a netlink monitor filtered to
 * hidraw, which NextChange then polls for add and remove events. The constructor creates the udev
 * context, and the destructor releases it and any monitor.
 */
#include "platform/linux/udev_nodes.h"

#include <libudev.h>
#include <poll.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/text.h"
#include "platform/linux/hidraw_bus.h"

namespace tonedeck {

namespace {

// A missing attribute becomes empty text rather than an error.
std::u16string Text(const char* value) { return value ? Utf8ToU16(value) : std::u16string(); }

uint16_t Hex(const char* value) {
    if (!value) return 0;
    char* end = nullptr;
    const unsigned long number = std::strtoul(value, &end, 16);
    // Parses sysattr text as hexadecimal, so "0100" gives 0x0100; missing text, text with no
    // digits or a value above 0xFFFF gives 0.
    return end != value && number <= 0xFFFF ? static_cast<uint16_t>(number) : 0;
}

// HID_ID of the hid parent: "0003:00000C76:0000161B".
bool ReadHidId(udev_device* hid, uint16_t& vendor, uint16_t& product) {
    const char* id = udev_device_get_property_value(hid, "HID_ID");
    unsigned bus = 0;
    unsigned v = 0;
    unsigned p = 0;
    // For "0003:00000C76:0000161B" the fields are bus 3, vendor 0x0C76 and product 0x161B; any
    // value wider than 16 bits is cut by the casts below.
    if (!id || std::sscanf(id, "%x:%x:%x", &bus, &v, &p) != 3) return false;
    vendor = static_cast<uint16_t>(v);
    product = static_cast<uint16_t>(p);
    return true;
}

std::optional<DeviceNode> NodeOf(udev_device* raw) {
    const char* devnode = udev_device_get_devnode(raw);
    udev_device* hid = udev_device_get_parent_with_subsystem_devtype(raw, "hid", nullptr);
    // A node without a device path or a hid parent is left out of the list.
    if (!devnode || !hid) return std::nullopt;
    DeviceNode node;
    node.node = Text(devnode);
    if (!ReadHidId(hid, node.vendorId, node.productId)) return std::nullopt;
    // For a hid device not on USB, release, serial and name keep their defaults.
    if (udev_device* usb =
            udev_device_get_parent_with_subsystem_devtype(raw, "usb", "usb_device")) {
        node.release = Hex(udev_device_get_sysattr_value(usb, "bcdDevice"));
        node.serial = Text(udev_device_get_sysattr_value(usb, "serial"));
        node.name = Text(udev_device_get_sysattr_value(usb, "product"));
    }
    // The place is the USB interface's name when there is one, else the hid device's sysname.
    if (udev_device* usbInterface =
            udev_device_get_parent_with_subsystem_devtype(raw, "usb", "usb_interface")) {
        node.place = Text(udev_device_get_sysname(usbInterface));
    } else {
        node.place = Text(udev_device_get_sysname(hid));
    }
    return node;
}

}  // namespace

UdevNodes::UdevNodes() : udev_(udev_new()) {}

UdevNodes::~UdevNodes() {
    if (monitor_) udev_monitor_unref(monitor_);
    if (udev_) udev_unref(udev_);
}

std::optional<std::vector<DeviceNode>> UdevNodes::List() {
    if (!udev_) return std::nullopt;
    udev_enumerate* enumerate = udev_enumerate_new(udev_);
    if (!enumerate) return std::nullopt;
    std::vector<DeviceNode> nodes;
    if (udev_enumerate_add_match_subsystem(enumerate, "hidraw") < 0 ||
        udev_enumerate_scan_devices(enumerate) < 0) {
        // A failing match or scan frees the enumerator and reports no list at all, which differs
        // from an empty list.
        udev_enumerate_unref(enumerate);
        return std::nullopt;
    }
    udev_list_entry* entry = nullptr;
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumerate)) {
        udev_device* raw = udev_device_new_from_syspath(udev_, udev_list_entry_get_name(entry));
        // A device that vanished between the scan and this lookup is skipped.
        if (!raw) continue;
        if (auto node = NodeOf(raw)) nodes.push_back(std::move(*node));
        udev_device_unref(raw);
    }
    udev_enumerate_unref(enumerate);
    return nodes;
}

bool UdevNodes::StartWatching(NodeFailure& failure) {
    // A second call keeps the monitor it already has.
    if (monitor_) return true;
    // The failure is filled in as a failed monitor creation first; later steps overwrite the call
    // name, code and reason as needed.
    failure = {u"udev", u"udev_monitor_new_from_netlink", 0, {}};
    if (!udev_) {
        // A null context means udev_new failed in the constructor; ENOMEM is reported for it.
        failure.code = ENOMEM;
        failure.reason = ErrnoText(ENOMEM);
        return false;
    }
    monitor_ = udev_monitor_new_from_netlink(udev_, "udev");
    if (!monitor_) {
        failure.code = errno;
        failure.reason = ErrnoText(errno);
        return false;
    }
    if (udev_monitor_filter_add_match_subsystem_devtype(monitor_, "hidraw", nullptr) < 0 ||
        udev_monitor_enable_receiving(monitor_) < 0) {
        failure.call = u"udev_monitor_enable_receiving";
        failure.code = errno;
        failure.reason = ErrnoText(errno);
        // A monitor that cannot receive is dropped, so a later call starts again from creation.
        udev_monitor_unref(monitor_);
        monitor_ = nullptr;
        return false;
    }
    return true;
}

std::optional<NodeChange> UdevNodes::NextChange(int timeoutMs) {
    if (!monitor_) return std::nullopt;
    pollfd waiting{udev_monitor_get_fd(monitor_), POLLIN, 0};
    // A timeout and a poll error both give no change.
    if (::poll(&waiting, 1, timeoutMs) <= 0) return std::nullopt;
    udev_device* device = udev_monitor_receive_device(monitor_);
    if (!device) return std::nullopt;
    std::optional<NodeChange> change;
    const char* action = udev_device_get_action(device);
    const char* devnode = udev_device_get_devnode(device);
    // An event with any other action, or without a device node, is still consumed but gives no
    // change.
    if (action && devnode) {
        if (std::strcmp(action, "add") == 0)
            change = NodeChange{NodeChange::Kind::Added, Text(devnode)};
        if (std::strcmp(action, "remove") == 0) {
            change = NodeChange{NodeChange::Kind::Removed, Text(devnode)};
        }
    }
    udev_device_unref(device);
    return change;
}

}  // namespace tonedeck
