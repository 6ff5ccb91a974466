/*
 * Reports a window's dots per inch. It uses GetDpiForWindow where user32 has it and otherwise
 * falls back to the screen's vertical density, with 96 when nothing usable comes back.
 */
#include "platform/win32/window_dpi.h"

#include "platform/win32/failed_calls.h"
#include "platform/win32/function_lookup.h"

namespace tonedeck {

int WindowDpi(HWND window) {
    // Missing before Windows 10 (1607): the screen's density is the window's there.
    using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
    // The lookup runs once per process.
    static const auto getDpiForWindow =
        LookupSystemFunction<GetDpiForWindowFn>(L"user32", "GetDpiForWindow");
    if (getDpiForWindow && window) {
        const UINT dpi = getDpiForWindow(window);
        if (dpi != 0) return static_cast<int>(dpi);
        // A zero result means the handle was not a valid window; the screen value is used instead.
        RecordFailedCall("GetDpiForWindow", Hex(reinterpret_cast<uintptr_t>(window)),
                         ERROR_INVALID_WINDOW_HANDLE);
    }
    HDC screen = GetDC(nullptr);
    if (!screen) RecordFailedCall("GetDC", "screen", GetLastError());
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen) ReleaseDC(nullptr, screen);
    // A zero or negative value from GetDeviceCaps also becomes 96.
    return dpi > 0 ? dpi : 96;
}

}  // namespace tonedeck
