#include "platform/win32/function_lookup.h"

#include <string>

#include "platform/win32/failed_calls.h"
#include "platform/win32/wide.h"

namespace tonedeck {

HMODULE LoadSystemLibrary(const wchar_t* fileName) {
    // A full path: the plain name would also search the program's folder, where anyone who can
    // write there could plant a DLL of that name.
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) {
        RecordFailedCall("GetSystemDirectoryW", std::to_string(MAX_PATH) + " characters",
                         length ? ERROR_INSUFFICIENT_BUFFER : GetLastError());
        return nullptr;
    }
    const std::wstring path = std::wstring(folder, length) + L"\\" + fileName;
    // The DLLs it needs in turn come from the system folder too. Windows 7 without its loader
    // update refuses the flag; the altered search then starts in the DLL's own folder instead
    // of the program's.
    if (HMODULE module = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)) {
        return module;
    }
    if (GetLastError() != ERROR_INVALID_PARAMETER) {
        RecordFailedCall("LoadLibraryExW",
                         Quoted(FromWide(path)) + ", LOAD_LIBRARY_SEARCH_SYSTEM32", GetLastError());
        return nullptr;
    }
    HMODULE module = LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    return RecordIfFailed(module, !module, "LoadLibraryExW",
                          Quoted(FromWide(path)) + ", LOAD_WITH_ALTERED_SEARCH_PATH");
}

}  // namespace tonedeck
