// The integer rule both programs read their data files with.

#include "common/integer_field.h"

#include <gtest/gtest.h>

#include "common/text.h"

namespace tonedeck {
namespace {

// Each field must parse to exactly this int32. Decimal and hexadecimal both allow leading spaces
// and one sign, and hexadecimal takes any of the prefixes 0x, 0X, $, x or X after that sign.
TEST(IntegerField, DecimalAndHexadecimalForms) {
    const std::pair<std::u16string, int32_t> cases[] = {
        {u"0", 0},
        {u" 5", 5},
        {u"  -12", -12},
        {u"+7", 7},
        {u"007", 7},
        {u"2147483647", 2147483647},
        {u"-2147483648", INT32_MIN},
        {u"0x0000FF", 255},
        {u"0XfF", 255},
        {u"$10", 16},
        {u"x10", 16},
        {u"X1F", 31},
        {u"-$10", -16},
        {u"+0x10", 16},
        // Hexadecimal digits are a 32-bit pattern, and a sign negates that pattern in 32 bits.
        {u"0xFF00000F", static_cast<int32_t>(0xFF00000F)},
        {u"0xFFFFFFFF", -1},
        {u"-0xFFFFFFFF", 1},
        {u"$80000000", INT32_MIN},
        {u"-$80000000", INT32_MIN},
    };
    // Worked cases: "0xFFFFFFFF" is the pattern for -1, so "-0xFFFFFFFF" negates -1 to 1, and
    // "-$80000000" negates INT32_MIN, which wraps back to INT32_MIN in 32 bits.
    for (const auto& [field, expected] : cases) {
        EXPECT_EQ(ParseIntegerField(field), expected) << U16ToUtf8(field);
    }
}

// Each field must be rejected: a trailing space, a tab in place of a space, a space after the sign
// or prefix, a sign or prefix with no digits, more than eight hexadecimal digits, and decimals
// outside the int32 range.
TEST(IntegerField, WhatIsNoInteger) {
    const std::u16string bad[] = {u"",
                                  u" ",
                                  u"5 ",
                                  u"1.5",
                                  u"12a",
                                  u"0x",
                                  u"$",
                                  u"-",
                                  u"+",
                                  u"0x123456789",
                                  u"$123456789",
                                  u"2147483648",
                                  u"-2147483649",
                                  u"99999999999999999999",
                                  u"\t5",
                                  u"0x-5",
                                  u"1 2",
                                  u"- 5",
                                  u"$ 5"};
    for (const auto& field : bad) {
        EXPECT_EQ(ParseIntegerField(field), std::nullopt) << "'" << U16ToUtf8(field) << "'";
    }
}

// The message quotes the field with its leading space and comma kept, not trimmed or reparsed.
TEST(IntegerField, ErrorTextQuotesTheFieldAsWritten) {
    EXPECT_EQ(InvalidIntegerText(u" 1,5"), u"' 1,5' is not a valid integer value");
}

}  // namespace
}  // namespace tonedeck
