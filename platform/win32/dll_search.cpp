/*
 * Narrows the process's DLL search to the system folder when the loader offers that; otherwise it
 * falls back to removing the current folder from the search. Each refusal is recorded.
 */
#include "platform/win32/dll_search.h"

#include <windows.h>

#include "platform/win32/failed_calls.h"
#include "platform/win32/function_lookup.h"

namespace tonedeck {

void RestrictDllSearch() {
    using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD);
    const auto restrictSearch =
        LookupSystemFunction<SetDefaultDllDirectoriesFn>(L"kernel32", "SetDefaultDllDirectories");
    // Missing before Windows 8 without its loader update: the older restriction stands in.
    if (restrictSearch && restrictSearch(LOAD_LIBRARY_SEARCH_SYSTEM32)) return;
    if (restrictSearch) {
        RecordFailedCall("SetDefaultDllDirectories", "LOAD_LIBRARY_SEARCH_SYSTEM32",
                         GetLastError());
    }
    // An empty string, not null, is what takes the current folder out of the search; null would
    // restore the default order.
    if (!SetDllDirectoryW(L"")) RecordFailedCall("SetDllDirectoryW", "\"\"", GetLastError());
}

}  // namespace tonedeck
