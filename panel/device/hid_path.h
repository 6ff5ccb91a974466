#pragma once
// What an HID interface's device path tells about the device behind it before it is opened.
// Windows builds the path from the device's hardware ID ("\\?\hid#vid_0c76&pid_161b&mi_02#..."),
// in lower case in the interface listing and in upper case in notices.

#include <cstdint>
#include <optional>
#include <string_view>

namespace tonedeck {

struct PathIds {
    std::optional<uint16_t> vendorId;
    std::optional<uint16_t> productId;
};

// "VID_" and "PID_" in any case, each followed by exactly four hexadecimal digits; an ID written
// any other way (as other buses write theirs) is not read. Hardware IDs
// ("USB\VID_0C76&PID_161B&...") are read by the same rule.
PathIds ReadPathIds(std::u16string_view path);

// True only when the path names a vendor or a product other than these. A path that names
// neither proves nothing: the interface must be opened and asked.
bool PathNamesOtherDevice(std::u16string_view path, uint16_t vendorId, uint16_t productId);

}  // namespace tonedeck
