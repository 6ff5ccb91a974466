#pragma once
// Every command id of the tray menus and every timer id of the panel's window, in one place so
// two never meet. Tests send the command ids as a click on the item would.

#include <windows.h>

namespace tonedeck {

constexpr UINT kCloseMenuId = 100;
constexpr UINT kOpenMenuId = 101;
constexpr UINT kSupportReportMenuId = 102;
// Checked: a device without settings of its own starts from the current ones.
constexpr UINT kNewDevicesStartMenuId = 120;
// Items of the Language and Skin menus: first id plus the item's index.
constexpr UINT kLanguageMenuFirstId = 1000;
constexpr UINT kSkinMenuFirstId = 2000;
constexpr UINT kMenuIdRange = 1000;
// The quick controls: first id plus the action's number.
constexpr UINT kQuickActionMenuFirstId = 3000;
// Profiles that follow the program in front: link, the switch, and unlink by the link's index.
constexpr UINT kAppLinkMenuId = 103;
constexpr UINT kAppSwitchingMenuId = 104;
constexpr UINT kAppUnlinkMenuFirstId = 4000;

// Timers of the panel's window. (The hotkey window's key timer is its own window's.)
constexpr UINT_PTR kRotationTimerId = 1;
constexpr UINT_PTR kPresencePollTimerId = 2;
constexpr UINT_PTR kSaveTimerId = 11;
constexpr UINT_PTR kTrayRetryTimerId = 12;
constexpr UINT_PTR kAppProfileTimerId = 13;
// The simulated device's capture, in the simulation build of the panel.
constexpr UINT_PTR kCaptureTimerId = 3;

}  // namespace tonedeck
