#include "panel/device/device_identity.h"

namespace tonedeck {

namespace {

bool IsAsciiLetterOrDigit(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

bool IsInstanceCharacter(char16_t c) {
    return IsAsciiLetterOrDigit(c) || c == u'&' || c == u'_' || c == u'.';
}

char16_t AsciiUpper(char16_t c) { return c >= u'a' && c <= u'z' ? c - u'a' + u'A' : c; }

std::u16string Hex4(uint16_t value) {
    constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    std::u16string text(4, u'0');
    for (int i = 3; i >= 0; --i, value >>= 4)
        text[static_cast<std::size_t>(i)] = kDigits[value & 0xF];
    return text;
}

std::optional<uint16_t> ParseHex4(std::u16string_view text) {
    if (text.size() != 4) return std::nullopt;
    uint16_t value = 0;
    for (char16_t c : text) {
        int digit = -1;
        if (c >= u'0' && c <= u'9') digit = c - u'0';
        if (c >= u'A' && c <= u'F') digit = c - u'A' + 10;
        if (digit < 0) return std::nullopt;
        value = static_cast<uint16_t>(value * 16 + digit);
    }
    return value;
}

}  // namespace

std::u16string InstanceOfHidPath(std::u16string_view path) {
    std::size_t start = 0;
    for (int field = 0; field < 2; ++field) {
        start = path.find(u'#', start);
        if (start == std::u16string_view::npos) return {};
        ++start;
    }
    const std::size_t end = path.find(u'#', start);
    if (end == std::u16string_view::npos) return {};
    std::u16string instance;
    for (char16_t c : path.substr(start, std::min(end - start, kInstanceChars))) {
        instance += IsInstanceCharacter(c) ? AsciiUpper(c) : u'_';
    }
    return instance;
}

std::u16string IdentityText(const DeviceIdentity& identity) {
    return Hex4(identity.vendorId) + u":" + Hex4(identity.productId) + u":" + identity.instance;
}

std::optional<DeviceIdentity> ParseIdentityText(std::u16string_view text) {
    if (text.size() < 10 || text[4] != u':' || text[9] != u':') return std::nullopt;
    const auto vendor = ParseHex4(text.substr(0, 4));
    const auto product = ParseHex4(text.substr(5, 4));
    const std::u16string_view instance = text.substr(10);
    if (!vendor || !product || instance.size() > kInstanceChars) return std::nullopt;
    for (char16_t c : instance) {
        if (!IsInstanceCharacter(c) || AsciiUpper(c) != c) return std::nullopt;
    }
    return DeviceIdentity{*vendor, *product, std::u16string(instance)};
}

std::u16string DeviceSettingsFileName(const DeviceIdentity& identity) {
    std::u16string name = u"Device-" + Hex4(identity.vendorId) + u"-" + Hex4(identity.productId);
    if (!identity.instance.empty()) name += u"-";
    for (char16_t c : identity.instance) name += c == u'&' ? u'-' : c;
    return name + u".ini";
}

}  // namespace tonedeck
