/*
 * Makes a path absolute against this process's current folder, giving back the path unchanged
 * whenever GetFullPathNameW fails.
 */
#include "apps/tonedeck/parent_console.h"

#include <windows.h>

#include "common/text.h"
#include "platform/win32/wide.h"

namespace tonedeck {

std::u16string FullPath(const std::u16string& path) {
    const std::wstring wide = ToWide(path);
    // With no buffer the call returns the size needed, terminating null included.
    const DWORD needed = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (needed == 0) return path;
    std::wstring full(needed, L'\0');
    const DWORD written = GetFullPathNameW(wide.c_str(), needed, full.data(), nullptr);
    // A result at or above `needed` is a larger size the buffer lacks, not a written length.
    if (written == 0 || written >= needed) return path;
    full.resize(written);
    return FromWide(full);
}

}  // namespace tonedeck
