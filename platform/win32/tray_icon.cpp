#include "platform/win32/tray_icon.h"

#include <windowsx.h>

#include <algorithm>

#include "platform/win32/failed_calls.h"
#include "platform/win32/function_lookup.h"
#include "platform/win32/wide.h"

namespace tonedeck {

NOTIFYICONDATAW TrayIcon::Data(UINT flags) const {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof(data);
    data.hWnd = window_;
    data.uID = id_;
    data.uFlags = flags;
    data.uCallbackMessage = callbackMessage_;
    data.hIcon = icon_;
    const std::size_t length = std::min(tip_.size(), std::size(data.szTip) - 1);
    std::copy_n(tip_.data(), length, data.szTip);
    return data;
}

bool TrayIcon::Add(HWND window) {
    window_ = window;
    NOTIFYICONDATAW data = Data(NIF_MESSAGE | NIF_ICON | NIF_TIP);
    // After a taskbar restart the old entry is gone; a leftover one would make NIM_ADD fail.
    if (shown_) Shell_NotifyIconW(NIM_DELETE, &data);
    shown_ = Shell_NotifyIconW(NIM_ADD, &data) != FALSE;
    if (!shown_) {
        RecordFailedCall("Shell_NotifyIconW", "NIM_ADD", GetLastError());
        return false;
    }
    // Keyboard selection and the context-menu message come only with version 4.
    data.uVersion = NOTIFYICON_VERSION_4;
    // Refused by shells before Vista, which then speak the older callbacks: not a failure.
    version4_ = Shell_NotifyIconW(NIM_SETVERSION, &data) != FALSE;
    return true;
}

TrayIcon::Callback TrayIcon::Read(WPARAM wParam, LPARAM lParam) const {
    if (!version4_) return {static_cast<UINT>(lParam), std::nullopt};
    return {LOWORD(lParam), POINT{GET_X_LPARAM(wParam), GET_Y_LPARAM(wParam)}};
}

void TrayIcon::Modify(UINT flags) {
    if (!shown_) return;
    NOTIFYICONDATAW data = Data(flags);
    if (!Shell_NotifyIconW(NIM_MODIFY, &data)) {
        RecordFailedCall("Shell_NotifyIconW", "NIM_MODIFY, flags " + Hex(flags), GetLastError());
    }
}

void TrayIcon::SetIcon(HICON icon) {
    icon_ = icon;
    Modify(NIF_ICON);
}

void TrayIcon::SetTip(const std::u16string& tip) {
    tip_ = ToWide(tip);
    Modify(NIF_TIP);
}

void TrayIcon::ShowNotification(const std::u16string& title, const std::u16string& text) {
    if (!shown_) return;
    NOTIFYICONDATAW data = Data(NIF_INFO);
    const std::wstring wideTitle = ToWide(title);
    const std::wstring wideText = ToWide(text);
    std::copy_n(wideTitle.data(), std::min(wideTitle.size(), std::size(data.szInfoTitle) - 1),
                data.szInfoTitle);
    std::copy_n(wideText.data(), std::min(wideText.size(), std::size(data.szInfo) - 1),
                data.szInfo);
    // No sound: a hotkey pressed again and again must not chime each time.
    data.dwInfoFlags = NIIF_INFO | NIIF_NOSOUND;
    if (!Shell_NotifyIconW(NIM_MODIFY, &data)) {
        RecordFailedCall("Shell_NotifyIconW", "NIM_MODIFY, NIF_INFO, " + Quoted(title),
                         GetLastError());
    }
}

void TrayIcon::Remove() {
    if (!shown_) return;
    NOTIFYICONDATAW data = Data(0);
    // Not recorded: after the taskbar restarted the icon is gone already, as wanted.
    Shell_NotifyIconW(NIM_DELETE, &data);
    shown_ = false;
}

UINT TrayIcon::TaskbarCreatedMessage() {
    static const UINT message = RegisterWindowMessageW(L"TaskbarCreated");
    return message;
}

void TrayIcon::AcceptTaskbarCreated(HWND window) {
    using FilterFunction = BOOL(WINAPI*)(HWND, UINT, DWORD, void*);
    auto filter = LookupSystemFunction<FilterFunction>(L"user32", "ChangeWindowMessageFilterEx");
    if (filter && !filter(window, TaskbarCreatedMessage(), MSGFLT_ALLOW, nullptr)) {
        RecordFailedCall(
            "ChangeWindowMessageFilterEx",
            Hex(reinterpret_cast<uintptr_t>(window)) + ", TaskbarCreated, MSGFLT_ALLOW",
            GetLastError());
    }
}

}  // namespace tonedeck
