#pragma once
// Command ids of the tray menu's own items. Tests send them as a click on the item would.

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
// Profiles that follow the program in front: link, the switch, and unlink by the link's index.
constexpr UINT kAppLinkMenuId = 103;
constexpr UINT kAppSwitchingMenuId = 104;
constexpr UINT kAppUnlinkMenuFirstId = 4000;

}  // namespace tonedeck
