#pragma once
// The tray quick menu's items and the user's global hotkeys for the main window: both run the
// panel's quick actions; a hotkey's result shows as a notification from the tray icon.

// clang-format off
#include <windows.h>
// clang-format on

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "panel/app/hotkey_repeat.h"
#include "panel/app/panel_controller.h"
#include "platform/win32/tray_icon.h"
#include "platform/win32/user_handles.h"

namespace tonedeck {

class QuickControl {
  public:
    QuickControl(TrayIcon& tray, std::function<std::u16string()> notificationTitle)
        : tray_(tray), notificationTitle_(std::move(notificationTitle)) {}
    QuickControl(const QuickControl&) = delete;
    QuickControl& operator=(const QuickControl&) = delete;
    ~QuickControl() { UnregisterHotkeys(); }

    struct MenuFrameIds {
        UINT open;
        UINT supportReport;
        UINT newDevicesStart;
        UINT close;
    };
    // The menu's own items around the quick ones: "Open" (the default item) on top; the support
    // report, the new devices' start (checked as the panel stands at each RefreshMenu), the
    // language and skin sub-menus (the popup owns them from then on) and Close below; in English
    // until RefreshMenu gives them the panel's language. Throws when Windows refuses one.
    void BuildMenuFrame(HMENU popup, UniqueMenu languageMenu, UniqueMenu skinMenu,
                        const MenuFrameIds& ids);
    // Puts the quick items, as the panel stands now, between the frame's items (replacing the
    // ones an earlier call put there), and captions all in the current language.
    void RefreshMenu(HMENU popup, PanelController& panel);
    static bool OwnsMenuCommand(UINT id);
    // False for an id that is not a quick item.
    bool OnMenuCommand(UINT id, PanelController& panel);

    // Registers the user's hotkeys with `window`; returns the report of the lines that were
    // skipped and the keys Windows refused (another program holds them, or the system's reason),
    // empty when every hotkey works.
    std::u16string RegisterHotkeys(HWND window, PanelController& panel);
    // False for an id that is not one of ours. A held key acts once, whatever the system repeats.
    bool OnHotkey(WPARAM id, PanelController& panel);
    // Each hotkey of the last registration with its result, for the support report.
    std::vector<std::u16string> HotkeyResults() const;
    void UnregisterHotkeys();

  private:
    void Run(QuickAction action, PanelController& panel, bool notify);
    // Reads the keys of the hotkeys that fired until each is up again.
    void ReadHeldKeys();
    static void CALLBACK OnKeyTimer(HWND window, UINT message, UINT_PTR id, DWORD time);

    TrayIcon& tray_;
    std::function<std::u16string()> notificationTitle_;
    int menuItems_ = 0;  // how many of the popup's first items are ours
    UINT newDevicesStartId_ = 0;
    HWND hotkeyWindow_ = nullptr;
    std::vector<HotkeyBinding> registered_;                 // id = index + 1
    std::vector<std::pair<HotkeyBinding, DWORD>> refused_;  // with the system's error
    HotkeyRepeatFilter repeats_;
    bool keyTimer_ = false;
};

}  // namespace tonedeck
