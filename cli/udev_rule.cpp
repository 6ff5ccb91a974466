/*
 * Turns the device-ID group's accepted hardware-ID patterns into udev rule text, and builds a
 * node's hardware ID in that same pattern form. Each pattern gives one hidraw line that matches
 * vendor and product, and the release when the pattern has one, and tags the line uaccess.
 * Patterns without a readable vendor or product field are left out.
 */
#include "cli/udev_rule.h"

#include "common/text.h"

namespace tonedeck {

namespace {

// The four characters after "VID_" (or "PID_", "REV_"), X as udev's "?", lower case as sysfs
// writes them; empty when the pattern has no such field.
std::u16string Field(std::u16string_view pattern, std::u16string_view name) {
    // Matching runs on the upper-cased pattern, so "vid_" is found as well as "VID_"; only the
    // first occurrence counts.
    const std::u16string upper = AsciiUpper(pattern);
    const std::size_t at = upper.find(name);
    // Fewer than four characters after the name gives empty, as does any character below that is
    // neither hex nor X.
    if (at == std::u16string::npos || at + name.size() + 4 > upper.size()) return {};
    std::u16string field;
    for (char16_t c : std::u16string_view(upper).substr(at + name.size(), 4)) {
        if (c == u'X') {
            field += u'?';
        } else if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F')) {
            // For example, "VID_0A1X" gives "0a1?": the letters become lower-case hex and X stands
            // for any single character.
            field += static_cast<char16_t>(c >= u'A' ? c - u'A' + u'a' : c);
        } else {
            return {};
        }
    }
    return field;
}

}  // namespace

std::u16string UdevRuleText(const std::map<std::u16string, std::u16string>& accepted) {
    std::u16string text =
        u"# Tonedeck: the signed-in user may open the sound devices' HID nodes (no sudo needed).\n"
        u"# Made by \"tonedeck udev-rule\" from the device-ID group; install as "
        u"/etc/udev/rules.d/70-tonedeck.rules\n";
    // Lines come in the map's key order, and the mapped code is not used here.
    for (const auto& [pattern, code] : accepted) {
        const std::u16string vendor = Field(pattern, u"VID_");
        const std::u16string product = Field(pattern, u"PID_");
        if (vendor.empty() || product.empty()) continue;
        text += u"SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"" + vendor +
                u"\", ATTRS{idProduct}==\"" + product + u"\"";
        const std::u16string release = Field(pattern, u"REV_");
        if (!release.empty()) text += u", ATTRS{bcdDevice}==\"" + release + u"\"";
        text += u", TAG+=\"uaccess\"\n";
    }
    return text;
}

// Writes the node's numbers in the VID_/PID_/REV_ form that Field reads, with HexText giving four
// digits each and the interface fixed at MI_00.
std::u16string FamilyHardwareId(const DeviceNode& node) {
    return u"USB\\VID_" + HexText(node.vendorId, 4) + u"&PID_" + HexText(node.productId, 4) +
           u"&REV_" + HexText(node.release, 4) + u"&MI_00";
}

}  // namespace tonedeck
