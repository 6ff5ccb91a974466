/*
 * Formats logged HID reports and driver requests as one text line each, ending in a newline. Bytes
 * are written as space-separated, two-digit, upper-case hex.
 */
#include "platform/sim/sim_traffic_text.h"

namespace tonedeck {

namespace {

// Not common/text.h's HexText: this unit is built into the virtual device's kernel driver
// too, which links no common library.
std::string Hex(unsigned value, int digits) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    // Fixed width: zero-padded, and higher digits are dropped, so Hex(0x1234, 2) gives "34".
    std::string text(static_cast<std::size_t>(digits), '0');
    for (int i = digits - 1; i >= 0; --i, value >>= 4) {
        text[static_cast<std::size_t>(i)] = kDigits[value & 0xF];
    }
    return text;
}

std::string Bytes(const std::vector<uint8_t>& bytes) {
    std::string text;
    // {0x01, 0xAB} gives "01 AB"; an empty vector gives an empty string.
    for (std::size_t i = 0; i < bytes.size(); ++i) text += (i ? " " : "") + Hex(bytes[i], 2);
    return text;
}

}  // namespace

std::string HidTrafficLine(const SimHidLogEntry& entry) {
    // Input entries show their bytes or "failed"; output entries always show their bytes and add "
    // rejected" when refused.
    if (entry.kind == SimHidReport::kInput) {
        return "HID< " + (entry.accepted ? Bytes(entry.bytes) : std::string("failed")) + "\n";
    }
    return "HID> " + Bytes(entry.bytes) + (entry.accepted ? "" : " rejected") + "\n";
}

std::string DriverTrafficLine(const SimDriverRequest& request) {
    // The code takes six hex digits, so 0x1234 prints as "001234". Success shows the returned byte
    // count in decimal.
    return "DRV " + Hex(request.code, 6) + " " + Bytes(request.input) + " -> " +
           (request.succeeded ? std::to_string(request.bytesReturned) : std::string("failed")) +
           "\n";
}

}  // namespace tonedeck
