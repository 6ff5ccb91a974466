#pragma once
// The one integer rule of every data file both programs read (Language.ini, SkinSetting.ini,
// AudioConfig.cfg, profiles), and the text of its error.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tonedeck {

// Optional spaces, optional sign, then decimal digits (signed 32-bit) or up to 8 hexadecimal
// digits after "$", "x", "X", "0x" or "0X" (a 32-bit pattern; a sign before it negates the
// pattern in 32 bits, so "-$80000000" is INT32_MIN). Nothing may follow the digits. Empty when
// the field is no integer.
std::optional<int32_t> ParseIntegerField(std::u16string_view field);

// "'<field>' is not a valid integer value"
std::u16string InvalidIntegerText(std::u16string_view field);

}  // namespace tonedeck
