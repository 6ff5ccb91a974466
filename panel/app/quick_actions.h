#pragma once
// What the tray quick menu and the hotkeys can do: each action is a press of one of the window's
// buttons, so the window's rules (lock-out, pictures, traffic) stay the only ones.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "panel/window/quick_texts.h"
#include "panel/window/window_host.h"

namespace tonedeck {

enum class QuickAction {
    Preset1,
    Preset2,
    Preset3,
    Preset4,
    NextPreset,
    Equalizer,
    Sound3D,
    EffectNone,
    EffectTheater,
    EffectBathroom,
    EffectLivingroom,
    EffectStoneGallery,
    Virtual,
    MicMute,
    Led,
    Listen,
};

struct QuickActionInfo {
    QuickAction action;
    std::u16string_view configName;  // its name in the hotkey section
    std::u16string_view captionKey;  // menu caption in the quick-control texts
    int tag;                         // the button it presses; 0 for the next preset
    // Notifications of a switch, on and off; empty for presets and room effects.
    std::u16string_view notifyOn;
    std::u16string_view notifyOff;
};

const std::vector<QuickActionInfo>& QuickActionTable();
const QuickActionInfo& QuickActionOf(QuickAction action);
// By its hotkey name, in any case.
std::optional<QuickAction> QuickActionNamed(std::u16string_view name);

// The button the action presses in this state.
int QuickActionTag(QuickAction action, const PanelState& state);
// Whether the button waits for the device, read from the button table.
bool QuickActionLocked(QuickAction action, const PanelState& state);
// Whether the action's switch shows on (or its choice chosen) in this state.
bool QuickActionShownOn(QuickAction action, const PanelState& state);

struct QuickMenuItem {
    enum class Kind { Action, Separator, Submenu };
    Kind kind = Kind::Action;
    QuickAction action = QuickAction::Preset1;
    std::u16string caption;
    bool checked = false;
    bool radio = false;  // one of a group of which one is chosen
    bool enabled = true;
    std::vector<QuickMenuItem> items;  // a sub-menu's
};

// Presets, the switches with the room effects in a sub-menu, then the microphone and the LED.
std::vector<QuickMenuItem> BuildQuickMenu(const PanelState& state, const QuickTexts& texts);

// What the notification says once the action has brought the panel to `after`.
std::u16string QuickNotification(QuickAction action, const PanelState& after,
                                 const QuickTexts& texts);

}  // namespace tonedeck
