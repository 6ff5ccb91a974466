#include "platform/win32/dll_search.h"

#include <windows.h>

#include "platform/win32/function_lookup.h"

namespace tonedeck {

void RestrictDllSearch() {
    using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD);
    const auto restrict =
        LookupSystemFunction<SetDefaultDllDirectoriesFn>(L"kernel32", "SetDefaultDllDirectories");
    if (!restrict || !restrict(LOAD_LIBRARY_SEARCH_SYSTEM32)) SetDllDirectoryW(L"");
}

}  // namespace tonedeck
