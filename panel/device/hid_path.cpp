#include "panel/device/hid_path.h"

#include <cstddef>

namespace tonedeck {

namespace {

char16_t AsciiUpper(char16_t c) { return c >= u'a' && c <= u'z' ? c - u'a' + u'A' : c; }

int HexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    const char16_t upper = AsciiUpper(c);
    if (upper >= u'A' && upper <= u'F') return upper - u'A' + 10;
    return -1;
}

std::size_t FindIgnoringCase(std::u16string_view text, std::u16string_view marker) {
    if (text.size() < marker.size()) return std::u16string_view::npos;
    for (std::size_t at = 0; at + marker.size() <= text.size(); ++at) {
        std::size_t i = 0;
        while (i < marker.size() && AsciiUpper(text[at + i]) == marker[i]) ++i;
        if (i == marker.size()) return at;
    }
    return std::u16string_view::npos;
}

std::optional<uint16_t> IdAfter(std::u16string_view path, std::u16string_view marker) {
    const std::size_t at = FindIgnoringCase(path, marker);
    if (at == std::u16string_view::npos) return std::nullopt;
    const std::size_t first = at + marker.size();
    if (first + 4 > path.size()) return std::nullopt;
    unsigned value = 0;
    for (std::size_t i = first; i < first + 4; ++i) {
        const int digit = HexDigit(path[i]);
        if (digit < 0) return std::nullopt;
        value = value * 16 + static_cast<unsigned>(digit);
    }
    // A fifth digit means the four were not an ID of this form.
    if (first + 4 < path.size() && HexDigit(path[first + 4]) >= 0) return std::nullopt;
    return static_cast<uint16_t>(value);
}

}  // namespace

PathIds ReadPathIds(std::u16string_view path) {
    return {IdAfter(path, u"VID_"), IdAfter(path, u"PID_")};
}

bool PathNamesOtherDevice(std::u16string_view path, uint16_t vendorId, uint16_t productId) {
    const PathIds ids = ReadPathIds(path);
    return (ids.vendorId && *ids.vendorId != vendorId) ||
           (ids.productId && *ids.productId != productId);
}

}  // namespace tonedeck
