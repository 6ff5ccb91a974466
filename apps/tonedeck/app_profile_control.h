#pragma once
// The Win32 side of the profiles that follow the program in front: the foreground hook, the
// settle timer on the main window, the tray notification, and the tray items that link a
// profile to a program, unlink one and turn the switching off and on.

// clang-format off
#include <windows.h>
// clang-format on

#include <functional>
#include <memory>
#include <string>

#include "panel/app/app_profile_switcher.h"
#include "panel/app/panel_controller.h"
#include "platform/win32/tray_icon.h"
#include "platform/win32/win32_foreground_watch.h"

namespace tonedeck {

class AppProfileControl : private AppProfileShell {
  public:
    struct Shell {
        HWND window;
        FileSystem& files;
        TrayIcon& tray;
        std::function<std::u16string()> notificationTitle;
        // A problem the user must see: a box while the window shows, a notification otherwise.
        std::function<void(const std::u16string&)> showProblem;
        // The owner of the dialogs, null while the window is hidden.
        std::function<HWND()> dialogOwner;
    };
    AppProfileControl(Shell shell, PanelController& panel);
    AppProfileControl(const AppProfileControl&) = delete;
    AppProfileControl& operator=(const AppProfileControl&) = delete;
    ~AppProfileControl() override { Stop(); }

    void Start();
    void Stop();
    void OnTimer() { switcher_.OnSwitchTimer(); }

    // The items come out before the quick items are refreshed, which count positions, and go back
    // in above the item `beforeId` afterwards.
    void RemoveMenuItems(HMENU popup);
    void InsertMenuItems(HMENU popup, UINT beforeId);
    static bool OwnsMenuCommand(UINT id);
    void OnMenuCommand(UINT id);

  private:
    // AppProfileShell
    void StartSwitchTimer(uint32_t delayMs) override;
    void StopSwitchTimer() override;
    void NotifySwitch(const std::u16string& text) override;
    void ShowProblem(const std::u16string& text) override { shell_.showProblem(text); }

    // The profile first, then the program; nothing when either dialog is cancelled.
    void LinkFromDialogs();
    void Told(const FileNotice& notice);

    Shell shell_;
    PanelController& panel_;
    Win32ForegroundWatch foreground_;
    AppProfileSwitcher switcher_;
    HMENU unlinkMenu_ = nullptr;  // owned by the popup while its item is in
    bool timerSet_ = false;
};

}  // namespace tonedeck
