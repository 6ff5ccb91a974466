#include "apps/tonedeck/app_profile_control.h"

#include "apps/tonedeck/file_dialogs.h"
#include "apps/tonedeck/window_ids.h"
#include "platform/win32/user_handles.h"
#include "platform/win32/wide.h"

namespace tonedeck {

namespace {

// Caps both the unlink entries shown and the id range reserved for them; links past the hundredth
// are not listed.
constexpr UINT kUnlinkItems = 100;

bool InsertItem(HMENU menu, UINT position, MENUITEMINFOW& info) {
    return InsertMenuItemW(menu, position, TRUE, &info) != FALSE;
}

// An id that is not found yields the item count, so the block is then appended at the end of the
// popup.
int PositionOf(HMENU menu, UINT id) {
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        if (GetMenuItemID(menu, i) == id) return i;
    }
    return count;
}

}  // namespace

AppProfileControl::AppProfileControl(Shell shell, PanelController& panel)
    : shell_(std::move(shell)),
      panel_(panel),
      switcher_({panel.Profiles(), shell_.files, foreground_, *this,
                 [&panel] { return panel.CurrentQuickTexts(); }},
                panel.Profiles().UserConfigPath()) {}

void AppProfileControl::Start() {
    // Without the hook the panel works as before; the links simply do not switch.
    switcher_.Start();
}

void AppProfileControl::Stop() {
    switcher_.Stop();
    StopSwitchTimer();
}

// Records whether the timer exists, so StopSwitchTimer only kills a timer that was set.
void AppProfileControl::StartSwitchTimer(uint32_t delayMs) {
    timerSet_ = SetTimer(shell_.window, kAppProfileTimerId, delayMs, nullptr) != 0;
}

void AppProfileControl::StopSwitchTimer() {
    if (timerSet_) KillTimer(shell_.window, kAppProfileTimerId);
    timerSet_ = false;
}

void AppProfileControl::NotifySwitch(const std::u16string& text) {
    shell_.tray.ShowNotification(shell_.notificationTitle(), text);
}

// The two plain items go by id. The sub-menu has no id, so it is found by its handle.
void AppProfileControl::RemoveMenuItems(HMENU popup) {
    DeleteMenu(popup, kAppLinkMenuId, MF_BYCOMMAND);
    DeleteMenu(popup, kAppSwitchingMenuId, MF_BYCOMMAND);
    if (!unlinkMenu_) return;
    const int count = GetMenuItemCount(popup);
    for (int i = 0; i < count; ++i) {
        if (GetSubMenu(popup, i) != unlinkMenu_) continue;
        // The separator below the block goes with it.
        DeleteMenu(popup, i + 1, MF_BYPOSITION);
        DeleteMenu(popup, i, MF_BYPOSITION);
        break;
    }
    unlinkMenu_ = nullptr;
}

void AppProfileControl::InsertMenuItems(HMENU popup, UINT beforeId) {
    const QuickTexts& texts = panel_.CurrentQuickTexts();
    // The position is taken once and each item goes in at at + inserted, so the block keeps its
    // order even when one insert fails.
    const UINT at = static_cast<UINT>(PositionOf(popup, beforeId));
    UINT inserted = 0;
    std::wstring link = ToWide(texts.Text(u"MenuAppLink"));
    MENUITEMINFOW item{};
    item.cbSize = sizeof(item);
    item.fMask = MIIM_ID | MIIM_STRING;
    item.wID = kAppLinkMenuId;
    item.dwTypeData = link.data();
    if (InsertItem(popup, at + inserted, item)) ++inserted;

    // The sub-menu is owned here until the popup accepts it. If it cannot be created, only the
    // link item is added and the block stops there.
    UniqueMenu unlink(CreatePopupMenu());
    if (!unlink) return;
    const std::vector<AppProfileLink>& links = switcher_.Links();
    for (UINT i = 0; i < links.size() && i < kUnlinkItems; ++i) {
        const std::wstring caption =
            ToWide(links[i].program + u"  \u2192  " + std::u16string(FileNameOf(links[i].profile)));
        // The command id is the first unlink id plus the link's index; OnMenuCommand recovers the
        // index by subtraction.
        AppendMenuW(unlink.get(), MF_STRING, kAppUnlinkMenuFirstId + i, caption.c_str());
    }
    std::wstring unlinkCaption = ToWide(texts.Text(u"MenuAppUnlink"));
    MENUITEMINFOW sub{};
    sub.cbSize = sizeof(sub);
    sub.fMask = MIIM_SUBMENU | MIIM_STRING | MIIM_STATE;
    sub.hSubMenu = unlink.get();
    // With no links the sub-menu shows but cannot be opened.
    sub.fState = links.empty() ? MFS_GRAYED : MFS_ENABLED;
    sub.dwTypeData = unlinkCaption.data();
    if (InsertItem(popup, at + inserted, sub)) {
        // On success the popup owns the sub-menu. On failure the UniqueMenu destroys it, and
        // unlinkMenu_ stays null.
        unlinkMenu_ = unlink.release();
        ++inserted;
    }

    std::wstring switching = ToWide(texts.Text(u"MenuAppSwitching"));
    MENUITEMINFOW check{};
    check.cbSize = sizeof(check);
    check.fMask = MIIM_ID | MIIM_STRING | MIIM_STATE;
    check.wID = kAppSwitchingMenuId;
    check.fState = switcher_.Switching() ? MFS_CHECKED : MFS_UNCHECKED;
    check.dwTypeData = switching.data();
    if (InsertItem(popup, at + inserted, check)) ++inserted;

    // The separator is only added along with the sub-menu, because RemoveMenuItems finds the
    // separator through the sub-menu and could not remove it otherwise.
    if (!unlinkMenu_) return;
    MENUITEMINFOW separator{};
    separator.cbSize = sizeof(separator);
    separator.fMask = MIIM_FTYPE;
    separator.fType = MFT_SEPARATOR;
    // Found again by the unlink item's sub-menu: once the other two are out it is right below.
    InsertItem(popup, at + inserted, separator);
}

// Unlink ids cover [first, first + 100), matching the cap used when the items are appended.
bool AppProfileControl::OwnsMenuCommand(UINT id) {
    return id == kAppLinkMenuId || id == kAppSwitchingMenuId ||
           (id >= kAppUnlinkMenuFirstId && id < kAppUnlinkMenuFirstId + kUnlinkItems);
}

void AppProfileControl::OnMenuCommand(UINT id) {
    if (id == kAppLinkMenuId) return LinkFromDialogs();
    // The switch is flipped, and any notice the switcher returns is shown.
    if (id == kAppSwitchingMenuId) return Told(switcher_.SetSwitching(!switcher_.Switching()));
    const std::size_t index = id - kAppUnlinkMenuFirstId;
    // The menu showed the links as they were then: the same program is unlinked, by its name.
    if (index < switcher_.Links().size()) Told(switcher_.Unlink(switcher_.Links()[index].program));
}

void AppProfileControl::LinkFromDialogs() {
    SoundProfiles& profiles = panel_.Profiles();
    const std::u16string last = profiles.LastSavedPath();
    // The profile dialog opens in the folder of the last saved file, so "C:\p\a.tdp" gives "C:\p".
    // A path with no backslash uses the profiles' default dialog folder.
    const std::size_t slash = last.rfind(u'\\');
    // Each dialog's title says what to choose: both would say "Open". Taken before the first
    // dialog, whose loop may see the language change.
    const std::u16string profileTitle = panel_.CurrentQuickTexts().Text(u"DialogAppProfile");
    const std::u16string programTitle = panel_.CurrentQuickTexts().Text(u"DialogAppProgram");
    const auto profile = RunProfileDialog(
        shell_.dialogOwner(),
        slash == std::u16string::npos ? profiles.DialogFolder() : last.substr(0, slash),
        profileTitle);
    // A cancelled profile dialog ends the link before the program dialog is shown.
    if (!profile) return;
    const auto program = RunProgramDialog(shell_.dialogOwner(), programTitle);
    if (!program) return;
    Told(switcher_.Link(*program, *profile));
}

void AppProfileControl::Told(const FileNotice& notice) {
    // Only a notice that is present is shown. It goes to showProblem, which uses a box or a tray
    // notification depending on whether the window shows.
    if (notice) shell_.showProblem(*notice);
}

}  // namespace tonedeck
