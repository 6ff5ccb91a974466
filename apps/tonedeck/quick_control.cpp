/*
 * Builds and refreshes the tray popup and registers the user's global hotkeys; menu commands and
 * hotkeys both end in Run, which calls PanelController::RunQuickAction. BuildMenuFrame must come
 * first. Each RefreshMenu then removes the quick items the last one put right after the head
 * items, counted in menuItems_, and inserts fresh ones there. Hotkey ids are the index in
 * registered_ plus one. OnHotkey asks HotkeyRepeatFilter whether a message is a new press, and
 * ReadHeldKeys polls the keys on a timer while the filter waits; UnregisterHotkeys stops that
 * timer and drops the registration.
 */
#include "apps/tonedeck/quick_control.h"

#include <iterator>

#include "apps/tonedeck/window_ids.h"
#include "common/text.h"
#include "panel/app/hotkey_config.h"
#include "panel/app/hotkey_report.h"
#include "panel/app/support_report.h"
#include "platform/win32/user_handles.h"
#include "platform/win32/wide.h"
#include "platform/win32/win32_errors.h"

namespace tonedeck {

namespace {

// Counts the actions from zero up to Listen, so quick menu ids run from kQuickActionMenuFirstId to
// kQuickActionMenuFirstId plus Listen.
constexpr int kActionCount = static_cast<int>(QuickAction::Listen) + 1;
// Often enough to see a short press come up before the keyboard repeats it.
constexpr UINT kKeyReadMs = 30;

// The captions of the items BuildMenuFrame puts above and below the quick ones, in their order.
constexpr std::u16string_view kMenuHeadKeys[] = {u"MenuOpen"};
// The indexes here are the ones BuildMenuFrame appends and RefreshMenu captions by position, so
// the order must match both.
constexpr std::u16string_view kMenuEndKeys[] = {u"MenuSupportReport", u"MenuNewDevicesCurrent",
                                                u"MenuLanguage", u"MenuSkin", u"MenuClose"};
// The open item and the separator below it.
constexpr UINT kHeadItems = std::size(kMenuHeadKeys) + 1;

// Only the item's text changes; its type, state, id and sub-menu stay. `caption` outlives the call
// that reads it.
void SetCaption(HMENU menu, UINT position, const std::u16string& text) {
    std::wstring caption = ToWide(text);
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_STRING;
    info.dwTypeData = caption.data();
    SetMenuItemInfoW(menu, position, TRUE, &info);
}

// Returns how many of `items` are in the menu now: the ones after a refused item move up.
UINT InsertItems(HMENU menu, UINT position, const std::vector<QuickMenuItem>& items) {
    UINT inserted = 0;
    for (const QuickMenuItem& item : items) {
        MENUITEMINFOW info{};
        info.cbSize = sizeof(info);
        const std::wstring caption = ToWide(item.caption);
        UniqueMenu sub;
        if (item.kind == QuickMenuItem::Kind::Separator) {
            info.fMask = MIIM_FTYPE;
            info.fType = MFT_SEPARATOR;
        } else {
            info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_STRING;
            info.fType = item.radio ? MFT_RADIOCHECK : MFT_STRING;
            info.fState = (item.checked ? MFS_CHECKED : MFS_UNCHECKED) |
                          (item.enabled ? MFS_ENABLED : MFS_GRAYED);
            info.dwTypeData = const_cast<wchar_t*>(caption.c_str());
            if (item.kind == QuickMenuItem::Kind::Submenu) {
                sub.reset(CreatePopupMenu());
                // A sub-menu Windows cannot create is skipped and not counted.
                if (!sub) continue;
                // The nested count is not kept: the sub-menu goes with its item.
                InsertItems(sub.get(), 0, item.items);
                info.fMask |= MIIM_SUBMENU;
                info.hSubMenu = sub.get();
            } else {
                info.fMask |= MIIM_ID;
                info.wID = kQuickActionMenuFirstId + static_cast<UINT>(item.action);
            }
        }
        // Writing at position + inserted keeps the items together: with A, B, C and B refused, C
        // lands right after A and 2 is returned.
        if (!InsertMenuItemW(menu, position + inserted, TRUE, &info)) continue;
        // The menu owns its sub-menu from here.
        static_cast<void>(sub.release());
        ++inserted;
    }
    return inserted;
}

}  // namespace

void QuickControl::BuildMenuFrame(HMENU popup, UniqueMenu languageMenu, UniqueMenu skinMenu,
                                  const MenuFrameIds& ids) {
    // A default QuickTexts gives the English captions; RefreshMenu replaces them.
    const QuickTexts english;
    auto append = [&](UINT flags, UINT_PTR item, std::u16string_view key) {
        // An empty key passes a null text, as the separator needs; the ToWide temporary lives
        // until AppendMenuW returns.
        if (!AppendMenuW(popup, flags, item,
                         key.empty() ? nullptr : ToWide(english.Text(key)).c_str())) {
            ThrowLastError("AppendMenuW");
        }
    };
    append(MF_STRING, ids.open, kMenuHeadKeys[0]);
    // Bold, and what a double click on the icon does.
    SetMenuDefaultItem(popup, ids.open, FALSE);
    append(MF_SEPARATOR, 0, {});
    append(MF_STRING, ids.supportReport, kMenuEndKeys[0]);
    append(MF_STRING, ids.newDevicesStart, kMenuEndKeys[1]);
    newDevicesStartId_ = ids.newDevicesStart;
    // Ownership passes to the popup only after the append succeeded; when it throws, the
    // UniqueMenu still frees the sub-menu.
    append(MF_POPUP, reinterpret_cast<UINT_PTR>(languageMenu.get()), kMenuEndKeys[2]);
    static_cast<void>(languageMenu.release());
    append(MF_POPUP, reinterpret_cast<UINT_PTR>(skinMenu.get()), kMenuEndKeys[3]);
    static_cast<void>(skinMenu.release());
    append(MF_STRING, ids.close, kMenuEndKeys[4]);
}

void QuickControl::RefreshMenu(HMENU popup, PanelController& panel) {
    // Deleting a sub-menu's item destroys the sub-menu too.
    for (; menuItems_ > 0; --menuItems_) DeleteMenu(popup, kHeadItems, MF_BYPOSITION);
    std::vector<QuickMenuItem> items = panel.QuickMenu();
    // The trailing separator counts in menuItems_, so the next refresh removes it with the rest.
    items.push_back(QuickMenuItem{QuickMenuItem::Kind::Separator});
    menuItems_ = static_cast<int>(InsertItems(popup, kHeadItems, items));
    // The current language's texts, kept since its load: a language picked since is already there.
    const QuickTexts& texts = panel.CurrentQuickTexts();
    UINT position = 0;
    for (std::u16string_view key : kMenuHeadKeys) SetCaption(popup, position++, texts.Text(key));
    // The end items follow the quick ones: with kHeadItems 2 and three quick items plus the
    // separator, the support report sits at position 6.
    position = kHeadItems + static_cast<UINT>(menuItems_);
    for (std::u16string_view key : kMenuEndKeys) SetCaption(popup, position++, texts.Text(key));
    // Checked by command id because its position moves with the quick items.
    CheckMenuItem(popup, newDevicesStartId_,
                  MF_BYCOMMAND | (panel.NewDevicesStartFromCurrent() ? MF_CHECKED : MF_UNCHECKED));
}

bool QuickControl::OwnsMenuCommand(UINT id) {
    return id >= kQuickActionMenuFirstId && id < kQuickActionMenuFirstId + kActionCount;
}

bool QuickControl::OnMenuCommand(UINT id, PanelController& panel) {
    if (!OwnsMenuCommand(id)) return false;
    // A menu run notifies only on failure; hotkeys always notify.
    Run(static_cast<QuickAction>(id - kQuickActionMenuFirstId), panel, false);
    return true;
}

void QuickControl::Run(QuickAction action, PanelController& panel, bool notify) {
    const PanelController::QuickRun run = panel.RunQuickAction(action);
    // A menu item only fails when the device went while the menu was open: say so all the same.
    if (notify || !run.ran) tray_.ShowNotification(notificationTitle_(), run.notification);
}

std::u16string QuickControl::RegisterHotkeys(HWND window, PanelController& panel) {
    // The earlier registration goes first so that ids start again at 1.
    UnregisterHotkeys();
    refused_.clear();
    hotkeyWindow_ = window;
    const HotkeyConfig config = panel.LoadUserHotkeys();
    std::vector<RefusedHotkey> refused;
    for (const HotkeyBinding& binding : config.bindings) {
        // Refused bindings take no id: when the first is refused, the second gets id 1.
        const int id = static_cast<int>(registered_.size()) + 1;
        // A held key fires once, not again with each repeat of the keyboard.
        if (RegisterHotKey(window, id, binding.chord.modifiers | MOD_NOREPEAT,
                           binding.chord.virtualKey)) {
            registered_.push_back(binding);
            continue;
        }
        const DWORD code = GetLastError();
        refused_.push_back({binding, code});
        // A key held elsewhere gets an empty reason, the report's own wording; other failures
        // carry the system's text.
        refused.push_back({binding, code == ERROR_HOTKEY_ALREADY_REGISTERED
                                        ? std::u16string()
                                        : Utf8ToU16(SystemErrorText(code))});
    }
    return HotkeyReport(panel.Window().UserChoicesFile(), config.errors, refused,
                        panel.CurrentQuickTexts());
}

std::vector<std::u16string> QuickControl::HotkeyResults() const {
    std::vector<std::u16string> lines;
    for (const HotkeyBinding& binding : registered_) {
        lines.push_back(HotkeyResultLine(binding, u"registered"));
    }
    for (const auto& [binding, error] : refused_) {
        lines.push_back(
            HotkeyResultLine(binding, u"not registered: " + Utf8ToU16(SystemErrorText(error))));
    }
    return lines;
}

bool QuickControl::OnHotkey(WPARAM id, PanelController& panel) {
    // Id 0 and ids beyond the registration are not ours; a filtered repeat still returns true.
    if (id < 1 || id > registered_.size()) return false;
    // The filter judges the press before ReadHeldKeys updates the key states and starts the timer.
    const bool press = repeats_.Fired(static_cast<int>(id), GetTickCount());
    ReadHeldKeys();
    if (press) Run(registered_[id - 1].action, panel, true);
    return true;
}

void QuickControl::ReadHeldKeys() {
    for (std::size_t i = 0; i < registered_.size(); ++i) {
        // GetAsyncKeyState reads the key as it is now, not as of the message; only the chord's
        // main key is read, not its modifiers.
        const bool down =
            (GetAsyncKeyState(static_cast<int>(registered_[i].chord.virtualKey)) & 0x8000) != 0;
        repeats_.KeyState(static_cast<int>(i + 1), down);
    }
    const bool waiting = repeats_.Waiting(GetTickCount());
    // The timer's id is this object: it cannot meet the window's own timers.
    const UINT_PTR timerId = reinterpret_cast<UINT_PTR>(this);
    if (waiting && !keyTimer_) {
        // keyTimer_ records whether SetTimer succeeded; after a failure the next ReadHeldKeys
        // tries again.
        keyTimer_ = SetTimer(hotkeyWindow_, timerId, kKeyReadMs, &QuickControl::OnKeyTimer) != 0;
    } else if (!waiting && keyTimer_) {
        KillTimer(hotkeyWindow_, timerId);
        keyTimer_ = false;
    }
}

// The id carries the object, so the timer must die before it does; the destructor's
// UnregisterHotkeys kills it.
void CALLBACK QuickControl::OnKeyTimer(HWND, UINT, UINT_PTR id, DWORD) {
    reinterpret_cast<QuickControl*>(id)->ReadHeldKeys();
}

void QuickControl::UnregisterHotkeys() {
    if (keyTimer_) KillTimer(hotkeyWindow_, reinterpret_cast<UINT_PTR>(this));
    keyTimer_ = false;
    // The filter starts empty, so new ids inherit no held keys.
    repeats_ = {};
    for (std::size_t i = 0; i < registered_.size(); ++i) {
        // Uses the window of the last registration; with nothing registered the loop does nothing.
        UnregisterHotKey(hotkeyWindow_, static_cast<int>(i + 1));
    }
    registered_.clear();
}

}  // namespace tonedeck
