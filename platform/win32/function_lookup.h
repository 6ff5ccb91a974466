#pragma once
// Functions looked up by name: those older Windows versions lack, and those of DLLs loaded only
// when first needed. Null when missing.

#include <windows.h>

namespace tonedeck {

template <typename Function>
Function LookupFunction(HMODULE module, const char* name) {
    if (!module) return nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// In a module every program has loaded ("kernel32", "user32").
template <typename Function>
Function LookupSystemFunction(const wchar_t* module, const char* name) {
    return LookupFunction<Function>(GetModuleHandleW(module), name);
}

// The DLL from the Windows system folder (never from the program's or the current folder), and
// the DLLs it needs from there too; null when it does not load. Each call takes a reference the
// caller may give back with FreeLibrary.
HMODULE LoadSystemLibrary(const wchar_t* fileName);

// In a DLL that the tray-resident panel seldom needs and so does not import: the file dialogs,
// the screen reader's object marshalling. Importing them costs memory from the start.
template <typename Function>
Function LoadedSystemFunction(const wchar_t* fileName, const char* name) {
    return LookupFunction<Function>(LoadSystemLibrary(fileName), name);
}

}  // namespace tonedeck
