/*
 * Turns one INI field into an int32_t, or raises InvalidIntegerError carrying the field exactly as
 * written.
 */
#include "panel/window/value_rules.h"

#include "common/integer_field.h"

namespace tonedeck {

int32_t ParseInteger(std::u16string_view field) {
    const std::optional<int32_t> value = ParseIntegerField(field);
    if (!value) throw InvalidIntegerError(std::u16string(field));
    return *value;
}

}  // namespace tonedeck
