#pragma once
// How a value of the window's INI files splits into fields (common/value_fields.h) and numbers.

#include <cstdint>
#include <string_view>

#include "common/value_fields.h"
#include "panel/window/window_errors.h"

namespace tonedeck {

// `ParseIntegerField` (common/integer_field.h); throws InvalidIntegerError.
int32_t ParseInteger(std::u16string_view field);

}  // namespace tonedeck
