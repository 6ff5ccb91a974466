/*
 * Turns a HID interface path, or any other name of one device, into an upper-case instance string.
 * It writes and reads the "VVVV:PPPP:instance" text and builds a settings file name for each
 * device. InstanceOfHidPath picks out the third '#'-separated field and hands it to
 * InstanceOfName, which cuts, replaces and upper-cases it. ParseIdentityText checks each character
 * with the same predicate, so it accepts only what InstanceOfName could produce.
 */
#include "panel/device/device_identity.h"

#include <algorithm>

#include "common/text.h"

namespace tonedeck {

namespace {

bool IsInstanceCharacter(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') ||
           c == u'&' || c == u'_' || c == u'.';
}

// Takes any length; callers pass exactly four characters, so nothing is lost to the 16-bit cast.
// For example, "161B" gives ((1·16+6)·16+1)·16+11 = 0x161B.
std::optional<uint16_t> ParseHex4(std::u16string_view text) {
    uint16_t value = 0;
    for (char16_t c : text) {
        const int digit = HexDigitValue(c);
        if (digit < 0) return std::nullopt;
        value = static_cast<uint16_t>(value * 16 + digit);
    }
    return value;
}

}  // namespace

std::u16string InstanceOfHidPath(std::u16string_view path) {
    std::size_t start = 0;
    // After two passes, start sits just past the second '#'. A path with fewer than three '#'
    // gives an empty instance.
    for (int field = 0; field < 2; ++field) {
        start = path.find(u'#', start);
        if (start == std::u16string_view::npos) return {};
        ++start;
    }
    const std::size_t end = path.find(u'#', start);
    if (end == std::u16string_view::npos) return {};
    return InstanceOfName(path.substr(start, end - start));
}

std::u16string InstanceOfName(std::u16string_view name) {
    // The name is cut before mapping, so the result never exceeds kInstanceChars.
    std::u16string instance(name.substr(0, std::min(name.size(), kInstanceChars)));
    for (char16_t& c : instance) c = IsInstanceCharacter(c) ? c : u'_';
    return AsciiUpper(instance);
}

std::u16string IdentityText(const DeviceIdentity& identity) {
    return HexText(identity.vendorId, 4) + u":" + HexText(identity.productId, 4) + u":" +
           identity.instance;
}

std::optional<DeviceIdentity> ParseIdentityText(std::u16string_view text) {
    // A ten-character "0C76:161B:" passes and yields an empty instance.
    if (text.size() < 10 || text[4] != u':' || text[9] != u':') return std::nullopt;
    const auto vendor = ParseHex4(text.substr(0, 4));
    const auto product = ParseHex4(text.substr(5, 4));
    const std::u16string_view instance = text.substr(10);
    if (!vendor || !product || instance.size() > kInstanceChars) return std::nullopt;
    if (!std::all_of(instance.begin(), instance.end(), IsInstanceCharacter)) return std::nullopt;
    return DeviceIdentity{*vendor, *product, AsciiUpper(instance)};
}

std::u16string DeviceSettingsFileName(const DeviceIdentity& identity) {
    std::u16string name =
        u"Device-" + HexText(identity.vendorId, 4) + u"-" + HexText(identity.productId, 4);
    if (!identity.instance.empty()) name += u"-";
    // An empty instance adds no dash and no characters, giving "Device-0C76-161B.ini".
    for (char16_t c : identity.instance) name += c == u'&' ? u'-' : c;
    return name + u".ini";
}

}  // namespace tonedeck
