#pragma once
// The report lengths a HID report descriptor declares, as Windows gives them in its capabilities:
// the longest input and output report in bytes, the report ID byte included.

#include <cstdint>
#include <span>

namespace tonedeck {

struct ReportLengths {
    uint16_t input = 0;  // 0 when the descriptor declares no such report
    uint16_t output = 0;
};

// Bytes after a truncated item are ignored; a descriptor that declares no report gives zeros.
ReportLengths ReportLengthsOf(std::span<const uint8_t> descriptor);

}  // namespace tonedeck
