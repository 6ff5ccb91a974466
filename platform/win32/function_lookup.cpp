#include "platform/win32/function_lookup.h"

#include <string>

namespace tonedeck {

HMODULE LoadSystemLibrary(const wchar_t* fileName) {
    // A full path: the plain name would also search the program's folder, where anyone who can
    // write there could plant a DLL of that name.
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return nullptr;
    const std::wstring path = std::wstring(folder, length) + L"\\" + fileName;
    return LoadLibraryW(path.c_str());
}

}  // namespace tonedeck
