/*
 * Converts between UTF-16 and UTF-8 or windows-1252 bytes, one character per UTF-16 unit. It also
 * supplies ASCII-only case folding, searching, trimming and number formatting. Both 8-bit
 * conversions share one table for the bytes where windows-1252 and Latin-1 differ.
 */
#include "common/text.h"

#include <array>
#include <cstdint>

namespace tonedeck {

namespace {

// windows-1252 code points for bytes 0x80..0x9F; the rest equal Latin-1.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Only a-z change; accented letters compare as they are.
char16_t FoldAscii(char16_t c) { return (c >= u'a' && c <= u'z') ? c - u'a' + u'A' : c; }

}  // namespace

std::u16string Utf8ToU16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        auto lead = static_cast<uint8_t>(utf8[i]);
        // The lead byte's top bits give the count of continuation bytes; a continuation byte, or
        // 0xF8 and above, as a lead gives -1.
        int extra = lead < 0x80         ? 0
                    : (lead >> 5) == 6  ? 1
                    : (lead >> 4) == 14 ? 2
                    : (lead >> 3) == 30 ? 3
                                        : -1;
        // A bad lead, or a sequence cut off by the end, costs one U+FFFD and one byte, so decoding
        // resumes at the next byte.
        if (extra < 0 || i + extra >= utf8.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // 0x3F >> extra masks the lead's payload to 0x1F, 0x0F or 0x07; C3 A9 becomes (0x03 << 6)
        // | 0x29 = 0xE9.
        uint32_t cp = extra == 0 ? lead : (lead & (0x3F >> extra));
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            auto cont = static_cast<uint8_t>(utf8[i + k]);
            if ((cont & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cont & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // Code points above U+FFFF become one U+FFFD, because no surrogate pairs are produced.
        out.push_back(cp > 0xFFFF ? char16_t(0xFFFD) : static_cast<char16_t>(cp));
        i += extra + 1;
    }
    return out;
}

std::string U16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    // Each unit is encoded alone in one to three bytes: 0xE9 gives C3 A9.
    for (char16_t c : text) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

std::u16string AnsiToU16(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        auto b = static_cast<uint8_t>(ch);
        // Only bytes 0x80-0x9F go through the table; every other byte is its own code point.
        out.push_back(b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : char16_t(b));
    }
    return out;
}

std::string U16ToAnsi(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char16_t c : text) {
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            out.push_back(static_cast<char>(c));
            continue;
        }
        // A character that is neither Latin-1 outside 0x80-0x9F nor in the table becomes '?'.
        char mapped = '?';
        for (size_t k = 0; k < kCp1252High.size(); ++k) {
            if (kCp1252High[k] == c) mapped = static_cast<char>(0x80 + k);
        }
        out.push_back(mapped);
    }
    return out;
}

std::u16string AsciiUpper(std::u16string_view text) {
    std::u16string out(text);
    for (auto& c : out) c = FoldAscii(c);
    return out;
}

std::u16string AsciiLower(std::u16string_view text) {
    std::u16string out(text);
    for (auto& c : out) {
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    }
    return out;
}

bool EqualsIgnoreCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
    }
    return true;
}

std::size_t FindIgnoringCase(std::u16string_view text, std::u16string_view marker) {
    // An empty marker matches at 0; a marker longer than the text never matches.
    for (std::size_t at = 0; at + marker.size() <= text.size(); ++at) {
        if (EqualsIgnoreCase(text.substr(at, marker.size()), marker)) return at;
    }
    return std::u16string_view::npos;
}

int HexDigitValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    const char16_t upper = FoldAscii(c);
    if (upper >= u'A' && upper <= u'F') return upper - u'A' + 10;
    return -1;
}

std::u16string_view TrimChar(std::u16string_view text, char16_t c) {
    while (!text.empty() && text.front() == c) text.remove_prefix(1);
    while (!text.empty() && text.back() == c) text.remove_suffix(1);
    return text;
}

// Negative values keep their minus sign, as std::to_string writes it.
std::u16string DecimalText(long long value) { return Utf8ToU16(std::to_string(value)); }

std::u16string_view TrimBlanks(std::u16string_view text) {
    auto blank = [](char16_t c) { return c == u' ' || c == u'\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

std::u16string DottedVersion(std::span<const uint16_t> parts) {
    std::u16string text;
    // {1, 2, 30} gives "1.2.30"; no parts give empty text.
    for (uint16_t part : parts) text += (text.empty() ? u"" : u".") + DecimalText(part);
    return text;
}

std::u16string HexText(uint32_t value, int digits) {
    static constexpr char16_t kHex[] = u"0123456789ABCDEF";
    std::u16string text;
    // Digits run from the most significant, and higher bits are dropped: HexText(0x1234, 2) is
    // "34" and HexText(0xAB, 4) is "00AB". Digits of 0 or less give empty text.
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) text += kHex[(value >> shift) & 0xF];
    return text;
}

}  // namespace tonedeck
