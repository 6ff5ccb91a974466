#include "common/device_paths.h"

#include <algorithm>

#include "common/text.h"

namespace tonedeck {

namespace {

bool IsSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

// Superscript one, two and three, which Windows takes as COM and LPT port numbers too.
constexpr std::u16string_view kPortDigits = u"0123456789\u00B9\u00B2\u00B3";

}  // namespace

bool IsDeviceNamespacePath(std::u16string_view path) {
    if (path.size() >= 3 && IsSeparator(path[0]) && IsSeparator(path[1]) &&
        (path[2] == u'.' || path[2] == u'?')) {
        // "\\.\" and "\\?\"; "\\.." or "\\.name" would be a server's name.
        return path.size() == 3 || IsSeparator(path[3]);
    }
    // "\??\": the system's own prefix for its object names.
    return path.size() >= 4 && IsSeparator(path[0]) && path[1] == u'?' && path[2] == u'?' &&
           IsSeparator(path[3]);
}

bool IsReservedDeviceName(std::u16string_view name) {
    name = name.substr(0, std::min(name.find(u'.'), name.find(u':')));
    while (!name.empty() && name.back() == u' ') name.remove_suffix(1);
    for (std::u16string_view plain : {u"CON", u"PRN", u"AUX", u"NUL", u"CONIN$", u"CONOUT$"}) {
        if (EqualsIgnoreCase(name, plain)) return true;
    }
    if (name.size() != 4 || kPortDigits.find(name[3]) == std::u16string_view::npos) return false;
    return EqualsIgnoreCase(name.substr(0, 3), u"COM") ||
           EqualsIgnoreCase(name.substr(0, 3), u"LPT");
}

bool NamesDevice(std::u16string_view path) {
    if (IsDeviceNamespacePath(path)) return true;
    std::size_t last = path.size();
    while (last > 0 && !IsSeparator(path[last - 1])) --last;
    // "C:NUL" names the device as well as "C:\x\NUL".
    std::u16string_view name = path.substr(last);
    if (last == 0 && name.size() > 2 && name[1] == u':') name.remove_prefix(2);
    return IsReservedDeviceName(name);
}

}  // namespace tonedeck
