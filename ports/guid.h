/*
 * Holds a GUID as four plain fields in the Windows order, compares it field by field, and formats
 * it as braced, upper-case hexadecimal text with dashes.
 */
#pragma once
// A GUID as a plain value, laid out like the Windows structure.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace tonedeck {

struct Guid {
    uint32_t data1 = 0;
    uint16_t data2 = 0;
    uint16_t data3 = 0;
    std::array<uint8_t, 8> data4{};

    friend bool operator==(const Guid&, const Guid&) = default;
};

// "{6994AD04-93EF-11D0-A3CC-00A0C9223196}"
inline std::u16string FormatGuid(const Guid& guid) {
    static constexpr char16_t kHex[] = u"0123456789ABCDEF";
    std::u16string text = u"{";
    // Appends `digits` hex digits of `value`, most significant nibble first; data2 = 0x93EF with 4
    // digits shifts by 12, 8, 4 and 0, giving 9, 3, E, F.
    auto put = [&text](uint64_t value, int digits) {
        for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) {
            text += kHex[(value >> shift) & 0xF];
        }
    };
    put(guid.data1, 8);
    text += u'-';
    put(guid.data2, 4);
    text += u'-';
    put(guid.data3, 4);
    text += u'-';
    for (std::size_t i = 0; i < guid.data4.size(); ++i) {
        // The first two bytes of data4 form their own group, so the dash goes in before byte 2.
        if (i == 2) text += u'-';
        put(guid.data4[i], 2);
    }
    text += u'}';
    return text;
}

inline constexpr Guid kGuidDevInterfaceHid{
    0x4D1E55B2, 0xF16F, 0x11CF, {0x88, 0xCB, 0x00, 0x11, 0x11, 0x00, 0x00, 0x30}};
inline constexpr Guid kKsCategoryAudio{
    0x6994AD04, 0x93EF, 0x11D0, {0xA3, 0xCC, 0x00, 0xA0, 0xC9, 0x22, 0x31, 0x96}};

}  // namespace tonedeck
