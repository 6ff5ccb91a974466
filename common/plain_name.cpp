#include "common/plain_name.h"

#include "common/text.h"

namespace tonedeck {

namespace {

constexpr std::size_t kMaxNameChars = 255;

bool IsRefusedCharacter(char16_t c) {
    return c < 0x20 || std::u16string_view(u"\\/:<>\"|?*").find(c) != std::u16string_view::npos;
}

// Windows opens the device whatever extension follows, and ignores blanks before it.
bool IsDeviceName(std::u16string_view name) {
    std::u16string_view base = name.substr(0, name.find(u'.'));
    while (!base.empty() && base.back() == u' ') base.remove_suffix(1);
    const std::u16string upper = AsciiUpper(base);
    for (const char16_t* device : {u"CON", u"PRN", u"AUX", u"NUL", u"CONIN$", u"CONOUT$"}) {
        if (upper == device) return true;
    }
    if (upper.size() != 4 || !(upper.starts_with(u"COM") || upper.starts_with(u"LPT"))) {
        return false;
    }
    // COM0-COM9, and the superscript digits 1-3 that Windows takes as the same ports.
    const char16_t digit = upper[3];
    return (digit >= u'0' && digit <= u'9') || digit == u'\u00B9' || digit == u'\u00B2' ||
           digit == u'\u00B3';
}

}  // namespace

bool IsPlainName(std::u16string_view name) {
    if (name.empty() || name.size() > kMaxNameChars) return false;
    for (const char16_t c : name) {
        if (IsRefusedCharacter(c)) return false;
    }
    if (name.back() == u'.' || name.back() == u' ') return false;
    return !IsDeviceName(name);
}

bool IsPlainRelativePath(std::u16string_view path) {
    for (;;) {
        const std::size_t slash = path.find(u'\\');
        if (!IsPlainName(path.substr(0, slash))) return false;
        if (slash == std::u16string_view::npos) return true;
        path.remove_prefix(slash + 1);
    }
}

}  // namespace tonedeck
