/*
 * Walks a HID report descriptor item by item, keeping report size, count and ID as global state.
 * Each Input or Output main item adds size times count bits to the current report ID, and Push and
 * Pop save and restore those globals. The largest total in each direction becomes a byte length
 * that includes one byte for the report ID.
 */
#include "platform/linux/hid_report_descriptor.h"

#include <algorithm>
#include <map>
#include <vector>

namespace tonedeck {

namespace {

struct Globals {
    uint32_t reportSize = 0;
    uint32_t reportCount = 0;
    uint32_t reportId = 0;
};

constexpr uint8_t kMainInput = 0x8;
constexpr uint8_t kMainOutput = 0x9;
constexpr uint8_t kGlobalReportSize = 0x7;
constexpr uint8_t kGlobalReportId = 0x8;
constexpr uint8_t kGlobalReportCount = 0x9;
constexpr uint8_t kGlobalPush = 0xA;
constexpr uint8_t kGlobalPop = 0xB;

// Rounds the bits up to whole bytes and adds the ID byte, capped at 0xFFFF; e.g. 60 bits gives 8 +
// 1 = 9.
uint16_t BytesWithId(uint64_t bits) {
    return static_cast<uint16_t>(std::min<uint64_t>((bits + 7) / 8 + 1, 0xFFFF));
}

}  // namespace

ReportLengths ReportLengthsOf(std::span<const uint8_t> descriptor) {
    Globals globals;
    std::vector<Globals> stack;
    std::map<uint32_t, uint64_t> inputBits;
    std::map<uint32_t, uint64_t> outputBits;
    std::size_t at = 0;
    while (at < descriptor.size()) {
        const uint8_t prefix = descriptor[at];
        // A long item is the prefix, a data-size byte, a tag byte and then the data, hence the 3;
        // e.g. a data size of 4 moves on by 7.
        if (prefix == 0xFE) {  // a long item: its size in the next byte, skipped whole
            if (at + 1 >= descriptor.size()) break;
            at += 3 + descriptor[at + 1];
            continue;
        }
        // The low two bits give the data size, and code 3 means four bytes; e.g. prefix 0x75
        // carries one data byte and has type 1 and tag 7, a report size.
        const std::size_t size = (prefix & 0x3) == 3 ? 4 : (prefix & 0x3);
        if (at + 1 + size > descriptor.size()) break;
        uint32_t data = 0;
        // Item data is little-endian, so the first byte after the prefix is the lowest.
        for (std::size_t i = 0; i < size; ++i) data |= uint32_t{descriptor[at + 1 + i]} << (8 * i);
        const uint8_t type = (prefix >> 2) & 0x3;
        const uint8_t tag = prefix >> 4;
        if (type == 0 && (tag == kMainInput || tag == kMainOutput)) {
            auto& bits = tag == kMainInput ? inputBits : outputBits;
            // Bits add up per report ID, so several items under one ID sum; e.g. size 8 count 2,
            // then size 1 count 8, make 24 bits, and BytesWithId turns that into 4 bytes.
            bits[globals.reportId] += uint64_t{globals.reportSize} * globals.reportCount;
        } else if (type == 1) {
            switch (tag) {
                case kGlobalReportSize:
                    globals.reportSize = data;
                    break;
                case kGlobalReportCount:
                    globals.reportCount = data;
                    break;
                case kGlobalReportId:
                    globals.reportId = data;
                    break;
                case kGlobalPush:
                    stack.push_back(globals);
                    break;
                case kGlobalPop:
                    // A Pop with nothing pushed leaves the globals as they are.
                    if (!stack.empty()) {
                        globals = stack.back();
                        stack.pop_back();
                    }
                    break;
                default:
                    break;
            }
        }
        at += 1 + size;
    }
    auto longest = [](const std::map<uint32_t, uint64_t>& bits) -> uint16_t {
        uint64_t most = 0;
        for (const auto& [id, count] : bits) most = std::max(most, count);
        return most == 0 ? 0 : BytesWithId(most);
    };
    return {longest(inputBits), longest(outputBits)};
}

}  // namespace tonedeck
