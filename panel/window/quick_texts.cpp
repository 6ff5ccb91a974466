#include "panel/window/quick_texts.h"

namespace tonedeck {

std::u16string FillIn(
    std::u16string text,
    std::initializer_list<std::pair<std::u16string_view, std::u16string_view>> values) {
    for (const auto& [name, value] : values) {
        const std::u16string token = u"{" + std::u16string(name) + u"}";
        // Past each value, so a value that holds a token is never filled in again.
        for (std::size_t at = text.find(token); at != std::u16string::npos;
             at = text.find(token, at + value.size())) {
            text.replace(at, token.size(), value);
        }
    }
    return text;
}

}  // namespace tonedeck
