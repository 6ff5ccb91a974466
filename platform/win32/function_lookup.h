#pragma once
// Functions that older Windows versions lack, looked up by name: null when missing.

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

}  // namespace tonedeck
