/*
 * Implements the HID bus over Linux hidraw nodes. Paths come from a node listing, handles wrap
 * file descriptors, and ioctls read attributes, the report descriptor and input reports. Every
 * failed call appends the node, the call's name, errno and its text to failures_, and open_ maps
 * each open descriptor to its path so a later failure can name the node. The destructor closes
 * every descriptor still in open_.
 */
#include "platform/linux/hidraw_bus.h"

#include <fcntl.h>
#include <linux/hidraw.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "common/text.h"
#include "platform/linux/hid_report_descriptor.h"

namespace tonedeck {

namespace {

// Open stores fd + 1 in the handle; e.g. fd 3 becomes handle 4 and comes back as 3 here.
int FdOf(DeviceHandle handle) { return static_cast<int>(handle.value()) - 1; }

}  // namespace

std::u16string ErrnoText(int error) {
    char buffer[256] = {};
    // The GNU strerror_r returns its text, which may not be `buffer`.
    const char* text = strerror_r(error, buffer, sizeof buffer);
    return Utf8ToU16(text ? text : "unknown error");
}

HidrawBus::~HidrawBus() {
    for (const auto& [fd, node] : open_) ::close(fd);
}

void HidrawBus::Fail(const std::u16string& node, const char16_t* call, int error) {
    failures_.push_back({node, call, error, ErrnoText(error)});
}

// A descriptor that is not in open_ is recorded with an empty node name.
void HidrawBus::Fail(int fd, const char16_t* call, int error) {
    const auto found = open_.find(fd);
    Fail(found == open_.end() ? std::u16string() : found->second, call, error);
}

std::optional<std::vector<std::u16string>> HidrawBus::ListInterfacePaths() {
    const auto listed = nodes_.List();
    if (!listed) return std::nullopt;
    std::vector<std::u16string> paths;
    for (const DeviceNode& node : *listed) {
        // An empty only_ lets every node through; otherwise only the node equal to it is listed.
        if (only_.empty() || node.node == only_) paths.push_back(node.node);
    }
    return paths;
}

DeviceHandle HidrawBus::Open(const std::u16string& path) {
    const int fd = ::open(U16ToUtf8(path).c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        Fail(path, u"open", errno);
        return {};
    }
    open_[fd] = path;
    return DeviceHandle(static_cast<uint64_t>(fd) + 1);
}

void HidrawBus::Close(DeviceHandle handle) {
    const int fd = FdOf(handle);
    // Only a descriptor this bus opened and has not yet closed is closed, so closing the same
    // handle a second time does nothing.
    if (open_.erase(fd) != 0) ::close(fd);
}

std::optional<HidAttributes> HidrawBus::GetAttributes(DeviceHandle handle) {
    hidraw_devinfo info{};
    if (::ioctl(FdOf(handle), HIDIOCGRAWINFO, &info) < 0) {
        Fail(FdOf(handle), u"HIDIOCGRAWINFO", errno);
        return std::nullopt;
    }
    // The release number is not part of hidraw's answer; udev has it for the listing.
    return HidAttributes{static_cast<uint16_t>(info.vendor), static_cast<uint16_t>(info.product),
                         0};
}

std::optional<HidCaps> HidrawBus::GetCaps(DeviceHandle handle) {
    const int fd = FdOf(handle);
    int size = 0;
    if (::ioctl(fd, HIDIOCGRDESCSIZE, &size) < 0) {
        Fail(fd, u"HIDIOCGRDESCSIZE", errno);
        return std::nullopt;
    }
    hidraw_report_descriptor descriptor{};
    // Clamps the size the kernel reported into the buffer's range, 0 to HID_MAX_DESCRIPTOR_SIZE,
    // before asking for the bytes.
    descriptor.size = static_cast<uint32_t>(std::clamp(size, 0, HID_MAX_DESCRIPTOR_SIZE));
    if (::ioctl(fd, HIDIOCGRDESC, &descriptor) < 0) {
        Fail(fd, u"HIDIOCGRDESC", errno);
        return std::nullopt;
    }
    const ReportLengths lengths =
        ReportLengthsOf(std::span<const uint8_t>(descriptor.value, descriptor.size));
    return HidCaps{lengths.input, lengths.output};
}

bool HidrawBus::SetOutputReport(DeviceHandle handle, std::span<const uint8_t> report) {
    const int fd = FdOf(handle);
    const ssize_t written = ::write(fd, report.data(), report.size());
    if (written < 0) {
        Fail(fd, u"write", errno);
        return false;
    }
    // A short write counts as a failure; errno is not set in that case, so EIO is recorded
    // instead.
    if (static_cast<std::size_t>(written) != report.size()) {
        Fail(fd, u"write", EIO);
        return false;
    }
    return true;
}

bool HidrawBus::GetInputReport(DeviceHandle handle, std::span<uint8_t> report) {
    const int fd = FdOf(handle);
    // The buffer length is encoded in the request code, which tells the kernel how many bytes
    // `report` can take.
    if (::ioctl(fd, HIDIOCGINPUT(report.size()), report.data()) < 0) {
        Fail(fd, u"HIDIOCGINPUT", errno);
        return false;
    }
    return true;
}

}  // namespace tonedeck
