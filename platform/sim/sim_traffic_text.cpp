#include "platform/sim/sim_traffic_text.h"

#include "common/text.h"

namespace tonedeck {

namespace {

std::string Hex(unsigned value, int digits) { return U16ToUtf8(HexText(value, digits)); }

std::string Bytes(const std::vector<uint8_t>& bytes) {
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) text += (i ? " " : "") + Hex(bytes[i], 2);
    return text;
}

}  // namespace

std::string HidTrafficLine(const SimHidLogEntry& entry) {
    if (entry.kind == SimHidReport::kInput) {
        return "HID< " + (entry.accepted ? Bytes(entry.bytes) : std::string("failed")) + "\n";
    }
    return "HID> " + Bytes(entry.bytes) + (entry.accepted ? "" : " rejected") + "\n";
}

std::string DriverTrafficLine(const SimDriverRequest& request) {
    return "DRV " + Hex(request.code, 6) + " " + Bytes(request.input) + " -> " +
           (request.succeeded ? std::to_string(request.bytesReturned) : std::string("failed")) +
           "\n";
}

}  // namespace tonedeck
