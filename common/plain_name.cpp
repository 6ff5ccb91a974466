/*
 * Checks that a name read from a file is one path component: length first, then refused
 * characters, then a trailing dot or space, then device names. A relative path passes only when
 * each of its backslash-separated pieces passes on its own.
 */
#include "common/plain_name.h"

#include "common/device_paths.h"

namespace tonedeck {

namespace {

constexpr std::size_t kMaxNameChars = 255;

bool IsRefusedCharacter(char16_t c) {
    return c < 0x20 || std::u16string_view(u"\\/:<>\"|?*").find(c) != std::u16string_view::npos;
}

}  // namespace

bool IsPlainName(std::u16string_view name) {
    if (name.empty() || name.size() > kMaxNameChars) return false;
    for (const char16_t c : name) {
        if (IsRefusedCharacter(c)) return false;
    }
    if (name.back() == u'.' || name.back() == u' ') return false;
    return !IsReservedDeviceName(name);
}

bool IsPlainRelativePath(std::u16string_view path) {
    for (;;) {
        const std::size_t slash = path.find(u'\\');
        // An empty piece, as from a leading, trailing or doubled backslash, fails IsPlainName.
        if (!IsPlainName(path.substr(0, slash))) return false;
        if (slash == std::u16string_view::npos) return true;
        path.remove_prefix(slash + 1);
    }
}

}  // namespace tonedeck
