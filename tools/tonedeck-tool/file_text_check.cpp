// Whether the file's text reads the same through both readers of the programs.

#include <cstdio>

#include "tools/tonedeck-tool/config_checks.h"

namespace tonedeck::tool {

namespace {

// Maps the encoding the INI model detected to the wording used in the report. Any value not listed
// here reads as "unknown".
const char* EncodingName(int32_t encoding) {
    switch (encoding) {
        case kIniEncodingNone:
            return "8-bit text without a byte-order mark";
        case kIniEncodingUtf8:
            return "UTF-8 with a byte-order mark";
        case kIniEncodingUtf16Le:
            return "UTF-16 little-endian with a byte-order mark";
        case kIniEncodingUtf16Be:
            return "UTF-16 big-endian";
        case kIniEncodingUtf32Le:
            return "UTF-32 little-endian";
        case kIniEncodingUtf32Be:
            return "UTF-32 big-endian";
    }
    return "unknown";
}

// Turns a failing load result into the reason shown after "the INI reader cannot load the file:".
// CheckFileText prints the numeric code beside it, so a code that falls through to "unknown
// failure" still identifies itself.
const char* LoadFileReason(int code) {
    switch (code) {
        case kIniOpenFailed:
            return "it cannot be opened";
        case kIniLengthUnknown:
            return "its length cannot be determined";
        case kIniNoMemoryForBytes:
            return "no memory for its bytes";
        case kIniReadFailed:
            return "reading it failed";
        case kIniDecodeFailed:
            return "its text does not decode in the encoding its first bytes announce";
        case kIniNoMemoryForSection:
            return "no memory for a section";
        case kIniTooLarge:
            return "it is larger than 1 MiB, more than the programs read";
    }
    return "unknown failure";
}

// Formats `value` as uppercase hex after "0x", zero-padded to at least `digits` places: 0xE9 with
// 2 digits gives "0xE9". snprintf truncates to the 16-byte buffer rather than overrunning it.
std::string Hex(unsigned value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%0*X", digits, value);
    return text;
}

// Accepts printable ASCII from space to tilde, plus tab, CR and LF. Every other byte counts
// against the file, including DEL (0x7F) and every byte with the top bit set.
bool IsTextByte(uint8_t b) {
    return (b >= 0x20 && b < 0x7F) || b == '\t' || b == '\r' || b == '\n';
}

// Everything but printable 7-bit text and line ends reads differently, or not at all, in one of
// the two readers.
void CheckEightBit(const std::vector<uint8_t>& bytes, CheckReport& report) {
    // Every offending byte is counted, but only the first one's offset is kept, so the report
    // gives a total and one example. The bytes "A\xE9B\x01" give count 2 and first 1, reported as
    // "2 byte(s) ... the first 0xE9 at offset 1".
    std::size_t count = 0, first = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (IsTextByte(bytes[i])) continue;
        if (count++ == 0) first = i;
    }
    if (count == 0) return;
    // The "(binary data?)" hint is added only when the first offending byte is a control character
    // below 0x20; a high byte such as 0xE9 gets no hint.
    report.Problem(std::to_string(count) + " byte(s) are not 7-bit text, the first " +
                   Hex(bytes[first], 2) + " at offset " + std::to_string(first) +
                   (bytes[first] < 0x20 ? " (binary data?)" : ""));
}

// Scanning starts at offset 2, past the two-byte byte-order mark, and steps by whole code units.
// The `i + 1` bound leaves out a trailing odd byte, which is reported separately. Only the first
// zero unit is reported.
void CheckUtf16(const std::vector<uint8_t>& bytes, CheckReport& report) {
    if (bytes.size() % 2 != 0) report.Problem("odd number of bytes in a UTF-16 file");
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
        if (bytes[i] == 0 && bytes[i + 1] == 0) {
            report.Problem("a zero character at offset " + std::to_string(i) + " (binary data?)");
            return;
        }
    }
}

}  // namespace

void CheckFileText(const std::vector<uint8_t>& bytes, const CIniMgr& ini, int loadCode,
                   CheckReport& report) {
    report.out() << "Size: " << bytes.size() << " bytes\n";
    // On a failed load the encoding the model reports is still printed. The per-encoding checks
    // are then skipped because the model did not load the text.
    if (loadCode != kIniLoaded) {
        report.out() << "Encoding: " << EncodingName(ini.encoding()) << "\n";
        report.Problem(std::string("the INI reader cannot load the file: ") +
                       LoadFileReason(loadCode) + " (code " + std::to_string(loadCode) + ")");
        return;
    }
    report.out() << "Encoding: " << EncodingName(ini.encoding()) << "\n";
    // Only 8-bit text without a mark and UTF-16 little-endian get byte-level checks. Every other
    // encoding, UTF-8 with a mark included, is itself reported as a problem, with advice to
    // resave.
    switch (ini.encoding()) {
        case kIniEncodingNone:
            CheckEightBit(bytes, report);
            break;
        case kIniEncodingUtf16Le:
            CheckUtf16(bytes, report);
            break;
        default:
            report.Problem(std::string(EncodingName(ini.encoding())) +
                           " is not read by the private-profile functions; save the file as "
                           "7-bit text or as UTF-16 little-endian with a byte-order mark");
            break;
    }
}

}  // namespace tonedeck::tool
