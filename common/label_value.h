#pragma once
// A label's value in a language file, read alike by the control panel and the installer:
// "caption,up colour,down colour,font name,font size,left,top,width,height". Every field after
// the caption may be left empty; the caption may be quoted to hold commas.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tonedeck {

struct LabelFields {
    std::u16string caption;
    std::optional<int32_t> upColor;
    std::optional<int32_t> downColor;
    std::optional<std::u16string> fontName;
    std::optional<int32_t> fontSize;
    std::optional<int32_t> left;
    std::optional<int32_t> top;
    std::optional<int32_t> width;
    std::optional<int32_t> height;
    // The first number field that is not an integer, as written; each reader reports it its way.
    std::optional<std::u16string> badNumber;
};

LabelFields ParseLabelFields(std::u16string_view value);

}  // namespace tonedeck
