/*
 * Reads the four-digit hexadecimal vendor and product IDs from an HID device path by finding each
 * marker in any case. It uses them to rule out a device before it is opened. An ID that is absent
 * or malformed stays unknown; it never counts as a mismatch.
 */
#include "panel/device/hid_path.h"

#include <cstddef>

#include "common/text.h"

namespace tonedeck {

namespace {

std::optional<uint16_t> IdAfter(std::u16string_view path, std::u16string_view marker) {
    const std::size_t at = FindIgnoringCase(path, marker);
    if (at == std::u16string_view::npos) return std::nullopt;
    const std::size_t first = at + marker.size();
    if (first + 4 > path.size()) return std::nullopt;
    unsigned value = 0;
    for (std::size_t i = first; i < first + 4; ++i) {
        const int digit = HexDigitValue(path[i]);
        if (digit < 0) return std::nullopt;
        // Hex digits build up left to right: "0c76" gives 12×256 + 7×16 + 6 = 3190.
        value = value * 16 + static_cast<unsigned>(digit);
    }
    // A fifth digit means the four were not an ID of this form.
    if (first + 4 < path.size() && HexDigitValue(path[first + 4]) >= 0) return std::nullopt;
    return static_cast<uint16_t>(value);
}

}  // namespace

PathIds ReadPathIds(std::u16string_view path) {
    return {IdAfter(path, u"VID_"), IdAfter(path, u"PID_")};
}

// An ID that could not be read never excludes the device on its own.
bool PathNamesOtherDevice(std::u16string_view path, uint16_t vendorId, uint16_t productId) {
    const PathIds ids = ReadPathIds(path);
    return (ids.vendorId && *ids.vendorId != vendorId) ||
           (ids.productId && *ids.productId != productId);
}

}  // namespace tonedeck
