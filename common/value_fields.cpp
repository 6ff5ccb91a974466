/*
 * Splits a comma-separated value into fields, undoing double-quote quoting, and reads fields by
 * index, giving empty text for fields that are absent.
 */
#include "common/value_fields.h"

namespace tonedeck {

std::vector<std::u16string> SplitFields(std::u16string_view value) {
    std::vector<std::u16string> fields;
    if (value.empty()) return fields;
    std::size_t at = 0;
    while (true) {
        std::u16string field;
        // For a,"b,c","""" the fields are a, then b,c, then a single quote. A quote that never
        // closes runs to the end of the value.
        if (at < value.size() && value[at] == u'"') {
            ++at;
            while (at < value.size()) {
                if (value[at] == u'"') {
                    if (at + 1 < value.size() && value[at + 1] == u'"') {
                        field += u'"';
                        at += 2;
                        continue;
                    }
                    ++at;
                    break;
                }
                field += value[at++];
            }
        }
        // Plain text, or what follows a closing quote, up to the next comma.
        while (at < value.size() && value[at] != u',') field += value[at++];
        // Text after a closing quote stays in the same field, so "ab"cd gives abcd.
        fields.push_back(std::move(field));
        if (at >= value.size()) break;
        ++at;  // the comma; a trailing one leaves an empty last field
    }
    return fields;
}

bool FieldGiven(const std::vector<std::u16string>& fields, std::size_t index) {
    return index < fields.size() && !fields[index].empty();
}

std::u16string FieldOrEmpty(const std::vector<std::u16string>& fields, std::size_t index) {
    return index < fields.size() ? fields[index] : std::u16string();
}

}  // namespace tonedeck
