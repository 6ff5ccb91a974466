/*
 * Implements ParseIntegerField: it skips leading spaces and one sign, then chooses hexadecimal or
 * decimal parsing from the prefix.
 */
#include "common/integer_field.h"

#include "common/text.h"

namespace tonedeck {

namespace {

// Builds up to eight hex digits into a 32-bit pattern. The sign is applied in unsigned arithmetic,
// so "-$1" gives 0xFFFFFFFF, which is -1, and "-$80000000" gives INT32_MIN.
std::optional<int32_t> ParseHexPattern(std::u16string_view digits, bool negative) {
    if (digits.empty() || digits.size() > 8) return std::nullopt;
    uint32_t pattern = 0;
    for (char16_t c : digits) {
        const int digit = HexDigitValue(c);
        if (digit < 0) return std::nullopt;
        pattern = (pattern << 4) | static_cast<uint32_t>(digit);
    }
    return static_cast<int32_t>(negative ? 0u - pattern : pattern);
}

// The magnitude is checked against 2147483648 after every digit, so long inputs stop early. That
// bound admits "-2147483648", while the range check below rejects "2147483648".
std::optional<int32_t> ParseDecimal(std::u16string_view digits, bool negative) {
    if (digits.empty()) return std::nullopt;
    int64_t magnitude = 0;
    for (char16_t c : digits) {
        if (c < u'0' || c > u'9') return std::nullopt;
        magnitude = magnitude * 10 + (c - u'0');
        if (magnitude > int64_t{2147483648}) return std::nullopt;
    }
    const int64_t value = negative ? -magnitude : magnitude;
    if (value > INT32_MAX || value < INT32_MIN) return std::nullopt;
    return static_cast<int32_t>(value);
}

}  // namespace

std::optional<int32_t> ParseIntegerField(std::u16string_view field) {
    std::size_t at = 0;
    while (at < field.size() && field[at] == u' ') ++at;
    bool negative = false;
    if (at < field.size() && (field[at] == u'+' || field[at] == u'-'))
        negative = field[at++] == u'-';
    const std::u16string_view rest = field.substr(at);
    // The two-character prefixes are tested first, so "0x1F" takes the hexadecimal path instead of
    // failing as decimal at the 'x'.
    if (rest.starts_with(u"0x") || rest.starts_with(u"0X")) {
        return ParseHexPattern(rest.substr(2), negative);
    }
    if (!rest.empty() && (rest[0] == u'$' || rest[0] == u'x' || rest[0] == u'X')) {
        return ParseHexPattern(rest.substr(1), negative);
    }
    return ParseDecimal(rest, negative);
}

std::u16string InvalidIntegerText(std::u16string_view field) {
    return u"'" + std::u16string(field) + u"' is not a valid integer value";
}

}  // namespace tonedeck
