/*
 * Keeps every quick action in one table: its config name, menu caption key, button tag and the
 * text keys for its on and off notifications. Whether an action is available or on is never stored
 * here; each query finds the action's button through the tag table and asks StateOf with the same
 * fixed page, so the menu, the lock check, the switch check and the notification agree with what
 * the button itself would show. Next preset has no button of its own, so its tag is worked out
 * from the current preset. Actions run elsewhere, by pressing the tag QuickActionTag returns.
 */
#include "panel/app/quick_actions.h"

#include <stdexcept>

#include "common/text.h"
#include "panel/window/control_table.h"

namespace tonedeck {

namespace {

using A = QuickAction;

// What the menu and the hotkeys offer acts alike on every page.
constexpr SettingsPage kAnyPage = SettingsPage::kEq;

// Enabled follows the button's availability, checked follows whether it shows on, and the item is
// a radio item when its button is a radio button.
QuickMenuItem ItemFor(QuickAction action, const PanelState& state, const QuickTexts& texts) {
    const QuickActionInfo& info = QuickActionOf(action);
    const TaggedControl& button = *ControlForTag(info.tag);
    const ControlState shown = StateOf(button, state, kAnyPage);
    QuickMenuItem item;
    item.action = action;
    item.caption = texts.Text(info.captionKey);
    item.enabled = shown.available;
    item.radio = button.kind == TagKind::Radio;
    item.checked = shown.on;
    return item;
}

QuickMenuItem Separator() {
    QuickMenuItem item;
    item.kind = QuickMenuItem::Kind::Separator;
    return item;
}

}  // namespace

// Built once, on the first call. Presets 1 to 4 must stay the first four rows and in order,
// because QuickNotification picks a preset's caption by indexing this table with the preset
// number.
const std::vector<QuickActionInfo>& QuickActionTable() {
    static const std::vector<QuickActionInfo> table = {
        {A::Preset1, u"PresetS1", u"MenuPreset1", tags::kPreset1, u"", u""},
        {A::Preset2, u"PresetS2", u"MenuPreset2", tags::kPreset2, u"", u""},
        {A::Preset3, u"PresetS3", u"MenuPreset3", tags::kPreset3, u"", u""},
        {A::Preset4, u"PresetS4", u"MenuPreset4", tags::kPreset4, u"", u""},
        {A::NextPreset, u"NextPreset", u"MenuNextPreset", 0, u"", u""},
        {A::Equalizer, u"Equalizer", u"MenuEqualizer", tags::kEqEnable, u"NotifyEqualizerOn",
         u"NotifyEqualizerOff"},
        {A::Sound3D, u"Sound3D", u"Menu3D", tags::k3DEnable, u"Notify3DOn", u"Notify3DOff"},
        {A::EffectNone, u"EffectNone", u"MenuEffectNone", tags::kEffectNone, u"", u""},
        {A::EffectTheater, u"EffectTheater", u"MenuEffectTheater", tags::kEffectTheater, u"", u""},
        {A::EffectBathroom, u"EffectBathroom", u"MenuEffectBathroom", tags::kEffectBathroom, u"",
         u""},
        {A::EffectLivingroom, u"EffectLivingRoom", u"MenuEffectLivingroom", tags::kEffectLivingroom,
         u"", u""},
        {A::EffectStoneGallery, u"EffectStoneGallery", u"MenuEffectStoneGallery",
         tags::kEffectStoneGallery, u"", u""},
        {A::Virtual, u"Virtual71", u"MenuVirtual", tags::kVirtualEnable, u"NotifyVirtualOn",
         u"NotifyVirtualOff"},
        {A::MicMute, u"MicMute", u"MenuMicMute", tags::kMicMute, u"NotifyMicMuted", u"NotifyMicOn"},
        {A::Led, u"Led", u"MenuLed", tags::kLed, u"NotifyLedOn", u"NotifyLedOff"},
        {A::Listen, u"Listen", u"MenuListen", tags::kListen, u"NotifyListenOn", u"NotifyListenOff"},
    };
    return table;
}

const QuickActionInfo& QuickActionOf(QuickAction action) {
    for (const QuickActionInfo& info : QuickActionTable()) {
        if (info.action == action) return info;
    }
    // Every action is expected to have a row; one without a row is a logic error rather than a
    // missing menu item.
    throw std::logic_error("quick action missing from its table");
}

std::optional<QuickAction> QuickActionNamed(std::u16string_view name) {
    for (const QuickActionInfo& info : QuickActionTable()) {
        // Config names match without regard to case, the first matching row wins, and an unknown
        // name gives nullopt.
        if (EqualsIgnoreCase(info.configName, name)) return info.action;
    }
    return std::nullopt;
}

int QuickActionTag(QuickAction action, const PanelState& state) {
    if (action != A::NextPreset) return QuickActionOf(action).tag;
    // After S4 comes S1 again.
    const int current =
        state.currentPreset >= 1 && state.currentPreset <= 4 ? state.currentPreset : 4;
    // A current preset of 4 gives 4 % 4 + 1 = 1, and 2 gives 3; a preset outside 1 to 4 counts as
    // 4, so the next one is S1.
    return ControlIn(ControlGroup::Preset, current % 4 + 1, TagKind::Radio).tag;
}

bool QuickActionLocked(QuickAction action, const PanelState& state) {
    const TaggedControl& button = *ControlForTag(QuickActionTag(action, state));
    // Lock checks use the tag QuickActionTag resolves, so next preset is judged by the button it
    // would press.
    return !StateOf(button, state, kAnyPage).available;
}

bool QuickActionShownOn(QuickAction action, const PanelState& state) {
    const TaggedControl& button = *ControlForTag(QuickActionTag(action, state));
    return StateOf(button, state, kAnyPage).on;
}

std::vector<QuickMenuItem> BuildQuickMenu(const PanelState& state, const QuickTexts& texts) {
    std::vector<QuickMenuItem> menu;
    // Four presets, then equalizer and 3D, the room-effect sub-menu and virtual, then the mic and
    // LED group.
    for (A action : {A::Preset1, A::Preset2, A::Preset3, A::Preset4}) {
        menu.push_back(ItemFor(action, state, texts));
    }
    menu.push_back(Separator());
    menu.push_back(ItemFor(A::Equalizer, state, texts));
    menu.push_back(ItemFor(A::Sound3D, state, texts));
    QuickMenuItem effects;
    effects.kind = QuickMenuItem::Kind::Submenu;
    effects.caption = texts.Text(u"MenuRoomEffect");
    for (A action : {A::EffectNone, A::EffectTheater, A::EffectBathroom, A::EffectLivingroom,
                     A::EffectStoneGallery}) {
        effects.items.push_back(ItemFor(action, state, texts));
    }
    // A sub-menu whose every item is greyed is greyed itself.
    effects.enabled = effects.items.front().enabled;
    menu.push_back(std::move(effects));
    menu.push_back(ItemFor(A::Virtual, state, texts));
    menu.push_back(Separator());
    menu.push_back(ItemFor(A::MicMute, state, texts));
    menu.push_back(ItemFor(A::Listen, state, texts));
    menu.push_back(ItemFor(A::Led, state, texts));
    return menu;
}

std::u16string QuickNotification(QuickAction action, const PanelState& after,
                                 const QuickTexts& texts) {
    const QuickActionInfo& info = QuickActionOf(action);
    const TaggedControl* button = ControlForTag(info.tag);
    // Actions with an on notification report the button's state after the press. Presets and next
    // preset report the caption of the resulting preset, read from the first four table rows, with
    // a preset outside 1 to 4 read as S1. Any other action falls through to the effect
    // notification, with the action's own caption filled in.
    if (!info.notifyOn.empty()) {
        const bool on = StateOf(*button, after, kAnyPage).on;
        return texts.Text(on ? info.notifyOn : info.notifyOff);
    }
    if (action == A::NextPreset || button->group == ControlGroup::Preset) {
        const int preset =
            after.currentPreset >= 1 && after.currentPreset <= 4 ? after.currentPreset : 1;
        return texts.Text(QuickActionTable()[static_cast<std::size_t>(preset - 1)].captionKey);
    }
    return FillIn(texts.Text(u"NotifyEffect"), {{u"effect", texts.Text(info.captionKey)}});
}

}  // namespace tonedeck
