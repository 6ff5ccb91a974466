// minimal-tray: the least a tray program does (a hidden window and one tray icon, ended by the
// exit message the control panel answers). Start-up times of the panel are measured against it.
// With "window" on its command line a click on the icon also shows an 800 x 500 window of one
// colour in the screen's middle, and Escape hides it again: the least a panel does to show
// itself from the tray, to tell Wine's share of the time to the picture from the panel's.

// clang-format off
#include <windows.h>
#include <shellapi.h>
// clang-format on

namespace {

UINT exitMessage = 0;
constexpr UINT kTrayMessage = WM_APP + 1;
HWND shownWindow = nullptr;

LRESULT CALLBACK ShownProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KEYDOWN && wParam == VK_ESCAPE) {
        ShowWindow(window, SW_HIDE);
        return 0;
    }
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        HBRUSH brush = CreateSolidBrush(RGB(0x20, 0x60, 0xC0));
        FillRect(dc, &paint.rcPaint, brush);
        DeleteObject(brush);
        EndPaint(window, &paint);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == exitMessage || message == WM_CLOSE) {
        DestroyWindow(window);
        return 0;
    }
    if (message == kTrayMessage && LOWORD(lParam) == WM_LBUTTONUP && shownWindow) {
        ShowWindow(shownWindow, SW_SHOW);
        SetForegroundWindow(shownWindow);
        return 0;
    }
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int) {
    exitMessage = RegisterWindowMessageW(L"WM_HVN16xxAPP_EXIT");
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = L"MinimalTray";
    if (!RegisterClassW(&windowClass)) return 1;
    HWND window = CreateWindowExW(0, L"MinimalTray", L"MinimalTray", WS_OVERLAPPEDWINDOW, 0, 0, 100,
                                  100, nullptr, nullptr, instance, nullptr);
    if (!window) return 1;
    if (commandLine && lstrcmpiW(commandLine, L"window") == 0) {
        WNDCLASSW shownClass{};
        shownClass.lpfnWndProc = ShownProc;
        shownClass.hInstance = instance;
        shownClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        shownClass.lpszClassName = L"MinimalTrayWindow";
        if (!RegisterClassW(&shownClass)) return 1;
        const int width = 800, height = 500;
        shownWindow = CreateWindowExW(0, L"MinimalTrayWindow", L"MinimalTrayWindow", WS_POPUP,
                                      (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                                      (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height,
                                      nullptr, nullptr, instance, nullptr);
        if (!shownWindow) return 1;
    }
    NOTIFYICONDATAW icon{};
    icon.cbSize = sizeof icon;
    icon.hWnd = window;
    icon.uID = 1;
    icon.uFlags = NIF_ICON | NIF_TIP | NIF_MESSAGE;
    icon.uCallbackMessage = kTrayMessage;
    icon.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
    lstrcpynW(icon.szTip, L"MinimalTray", ARRAYSIZE(icon.szTip));
    if (!Shell_NotifyIconW(NIM_ADD, &icon)) return 1;
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    Shell_NotifyIconW(NIM_DELETE, &icon);
    return 0;
}
