#pragma once
// The notification-area icon of one window: a fixed id, a private callback message, and a copy of
// the image and tip so that the icon can come back after the taskbar restarts.

#include <windows.h>
// shellapi.h needs windows.h first.
#include <shellapi.h>

#include <optional>
#include <string>

namespace tonedeck {

class TrayIcon {
  public:
    TrayIcon(UINT id, UINT callbackMessage) : id_(id), callbackMessage_(callbackMessage) {}
    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;
    ~TrayIcon() { Remove(); }

    // Enters the notification area (again, after "TaskbarCreated") and asks for version 4 of the
    // callback; false when the shell refuses the icon.
    bool Add(HWND window);
    bool Shown() const { return shown_; }

    // One callback message, read as the shell's version sends it.
    struct Callback {
        UINT event = 0;  // WM_LBUTTONUP, NIN_SELECT, NIN_KEYSELECT, WM_CONTEXTMENU...
        // Version 4 says where: the icon's place for the keyboard, the pointer's for the mouse.
        std::optional<POINT> anchor;
    };
    Callback Read(WPARAM wParam, LPARAM lParam) const;
    bool Version4() const { return version4_; }
    // The icon handle stays owned by the caller and must outlive the tray entry.
    void SetIcon(HICON icon);
    // Cut to what the shell holds; empty text leaves the icon without a tip.
    void SetTip(const std::u16string& tip);
    // A short balloon from the icon; each new one replaces the last. Cut to what the shell holds.
    void ShowNotification(const std::u16string& title, const std::u16string& text);
    void Remove();

    // The id of the shell's "TaskbarCreated" broadcast.
    static UINT TaskbarCreatedMessage();
    // Lets the broadcast through to a window of a program that runs with higher rights than the
    // shell (started by the installer, for example).
    static void AcceptTaskbarCreated(HWND window);

  private:
    NOTIFYICONDATAW Data(UINT flags) const;
    void Modify(UINT flags);

    UINT id_;
    UINT callbackMessage_;
    HWND window_ = nullptr;
    HICON icon_ = nullptr;
    std::wstring tip_;
    bool shown_ = false;
    bool version4_ = false;
};

}  // namespace tonedeck
