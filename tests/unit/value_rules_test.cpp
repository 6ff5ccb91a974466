/*
 * Checks the value helpers behind window and skin settings: splitting a comma-separated value into
 * fields, parsing integers with errors that quote the field as written, and looking up fields by
 * index without going out of range.
 */
#include "panel/window/value_rules.h"

#include <gtest/gtest.h>

#include "common/text.h"

namespace tonedeck {
namespace {

struct SplitCase {
    std::u16string value;
    std::vector<std::u16string> fields;
};

TEST(ValueRules, SplitsFieldsKeepingBlanksAndQuotedCommas) {
    // Spaces around fields are kept, an empty value gives no fields, and a trailing comma gives an
    // empty last field. Inside quotes commas stay in the field, a doubled quote stands for one
    // quote, and an unclosed quote runs to the end.
    const SplitCase cases[] = {
        {u"", {}},
        {u"bg.png", {u"bg.png"}},
        {u"b.png, 5,7", {u"b.png", u" 5", u"7"}},
        {u"b.png,5 ,7", {u"b.png", u"5 ", u"7"}},
        {u"a,", {u"a", u""}},
        {u",", {u"", u""}},
        {u"a,,c", {u"a", u"", u"c"}},
        {u"\"Hello, world\",0x0000FF", {u"Hello, world", u"0x0000FF"}},
        {u"\"say \"\"hi\"\"\",1", {u"say \"hi\"", u"1"}},
        {u"\"open, never closed", {u"open, never closed"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SplitFields(c.value), c.fields) << U16ToUtf8(c.value);
    }
}

TEST(ValueRules, ANumberErrorNamesTheFieldAsWritten) {
    // A leading space is skipped and $ marks hex digits, so $10 is 16 and the minus makes -16.
    EXPECT_EQ(ParseInteger(u" -$10"), -16);
    // An empty field, trailing letters and a nine-digit hex value, more than 32 bits hold, must
    // all be refused.
    for (const std::u16string field : {u"", u"12a", u"0x123456789"}) {
        try {
            ParseInteger(field);
            ADD_FAILURE() << "accepted '" << U16ToUtf8(field) << "'";
        } catch (const InvalidIntegerError& error) {
            // The message quotes the field exactly, so an empty field reads as ''; what() carries
            // the same text in UTF-8.
            EXPECT_EQ(error.Text(), u"'" + field + u"' is not a valid integer value");
            EXPECT_EQ(std::string(error.what()),
                      "'" + U16ToUtf8(field) + "' is not a valid integer value");
        }
    }
}

TEST(ValueRules, FieldGivenMeansPresentAndNotEmpty) {
    // Index 1 exists but is empty and index 3 is past the end, so neither counts as given;
    // FieldOrEmpty gives an empty string for an index past the end.
    auto fields = SplitFields(u"a,,c");
    EXPECT_TRUE(FieldGiven(fields, 0));
    EXPECT_FALSE(FieldGiven(fields, 1));
    EXPECT_TRUE(FieldGiven(fields, 2));
    EXPECT_FALSE(FieldGiven(fields, 3));
    EXPECT_EQ(FieldOrEmpty(fields, 7), u"");
}

}  // namespace
}  // namespace tonedeck
