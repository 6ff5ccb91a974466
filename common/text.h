#pragma once
// UTF-16 text helpers shared by both programs and the tools.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tonedeck {

// Characters outside the Basic Multilingual Plane become U+FFFD; bad UTF-8 bytes too.
std::u16string Utf8ToU16(std::string_view utf8);
std::string U16ToUtf8(std::u16string_view text);

// The 8-bit code page used where Windows would use the system's ANSI code page
// (windows-1252 here, so results match a Western-European Windows).
std::u16string AnsiToU16(std::string_view bytes);
// Characters the code page cannot hold become '?', as WideCharToMultiByte does by default.
std::string U16ToAnsi(std::u16string_view text);

// ASCII letters only, as the device-ID rules ask.
std::u16string AsciiUpper(std::u16string_view text);
std::u16string AsciiLower(std::u16string_view text);
bool EqualsIgnoreCase(std::u16string_view a, std::u16string_view b);
// Where `marker` first stands in `text`, ASCII letters in any case; npos when nowhere.
std::size_t FindIgnoringCase(std::u16string_view text, std::u16string_view marker);

// 0 to 15 for 0-9, a-f and A-F; -1 for any other character.
int HexDigitValue(char16_t c);

// A number in decimal digits, as registry value names and captions show it.
std::u16string DecimalText(long long value);
// "1.2.0.0": a version's parts, most significant first.
std::u16string DottedVersion(std::span<const uint16_t> parts);
// Upper-case hexadecimal, zero-padded to `digits`, as device IDs are written.
std::u16string HexText(uint32_t value, int digits);

std::u16string_view TrimChar(std::u16string_view text, char16_t c);
// Blanks as the private-profile functions see them: space and tab.
std::u16string_view TrimBlanks(std::u16string_view text);

}  // namespace tonedeck
