#include "panel/app/accessible_description.h"

#include <string_view>

#include "common/text.h"
#include "panel/window/button_tags.h"
#include "panel/window/focus_order.h"

namespace tonedeck {

namespace {

struct NamedTag {
    int tag;
    std::u16string_view key;
};

// Controls drawn as pictures only; every other one is named by its caption.
constexpr NamedTag kPictureNames[] = {
    {tags::kClose, u"NameClose"},       {tags::kMinimize, u"NameMinimize"},
    {tags::kLed, u"NameLed"},           {tags::kAlphaLink, u"NameAlphaLink"},
    {tags::kBetaLink, u"NameBetaLink"}, {34, u"Name3DLeftBeta"},
    {35, u"Name3DLeftAlpha"},           {36, u"Name3DRightBeta"},
    {37, u"Name3DRightAlpha"},          {tags::kMicKnob, u"NameMicGain"}};

// The equalizer knobs take the frequency written under their bar.
constexpr std::u16string_view kBandLabels[] = {u"EQ60HzLabel", u"EQ300HzLabel", u"EQ1200HzLabel",
                                               u"EQ3600HzLabel", u"EQ12000HzLabel"};

constexpr std::u16string_view kLinkModeNames[] = {u"NameLinkIndependent", u"NameLinkTogether",
                                                  u"NameLinkMirrored"};

// The caption of a label that shows; a label without text is hidden and says nothing.
std::u16string CaptionOf(const ControlModel& controls, std::optional<ControlId> label) {
    if (!label || !controls[*label].visible) return {};
    return std::u16string(TrimChar(controls[*label].caption, u' '));
}

std::u16string NameOf(const MainWindow& window, int tag, const PanelState& state) {
    const ControlModel& controls = window.Controls();
    const AccessibleNames& names = window.NamesForScreenReaders();
    if (tag >= tags::kEqKnobFirst && tag < tags::kEqKnobFirst + 5) {
        return CaptionOf(controls, controls.Find(kBandLabels[tag - tags::kEqKnobFirst]));
    }
    for (const NamedTag& named : kPictureNames) {
        if (named.tag != tag) continue;
        std::u16string name = names.Name(named.key);
        if (tag == tags::kAlphaLink || tag == tags::kBetaLink) {
            // A link button never pressed shows the independent picture.
            const int mode = tag == tags::kAlphaLink ? state.alphaLinkMode : state.betaLinkMode;
            name += u", " + names.Name(kLinkModeNames[mode >= 0 && mode <= 2 ? mode : 0]);
        }
        return name;
    }
    return CaptionOf(controls, controls.LastLabelWithTag(tag));
}

// The press as a reader announces it (English where the language file lacks the text).
std::u16string DefaultActionOf(const AccessibleNames& names, AccessibleRole role, bool checked) {
    switch (role) {
        case AccessibleRole::PushButton:
            return names.Name(u"ActionPress");
        case AccessibleRole::CheckButton:
            return names.Name(checked ? u"ActionUncheck" : u"ActionCheck");
        case AccessibleRole::RadioButton:
            return names.Name(u"ActionCheck");
        case AccessibleRole::PageTab:
            return names.Name(u"ActionSwitch");
        case AccessibleRole::Slider:
            break;
    }
    return {};
}

AccessibleRole RoleOf(const ButtonTag* button) {
    if (!button) return AccessibleRole::Slider;
    switch (button->kind) {
        case ButtonKind::Switch:
        case ButtonKind::SyncToggle:
            return AccessibleRole::CheckButton;
        case ButtonKind::Radio:
            return AccessibleRole::RadioButton;
        case ButtonKind::PageTab:
            return AccessibleRole::PageTab;
        case ButtonKind::Push:
        case ButtonKind::Cycle:
            break;
    }
    return AccessibleRole::PushButton;
}

bool CheckedOf(const ButtonTag* button, int page, const PanelState& state) {
    if (!button) return false;
    switch (button->kind) {
        case ButtonKind::Switch:
            return FlagOn(button->flag, state);
        case ButtonKind::Radio:
            return button->index ==
                   (button->tag <= tags::kPreset4 ? state.currentPreset : state.currentEffect);
        case ButtonKind::PageTab:
            return button->index == page;
        case ButtonKind::SyncToggle:
            return state.syncToDevice;
        case ButtonKind::Push:
        case ButtonKind::Cycle:
            break;
    }
    return false;
}

// What a press would do nothing for but warn, or not even that.
bool UnavailableOf(const Control& control, const ButtonTag* button, int page,
                   const PanelState& state) {
    if (!control.enabled) return true;
    if (!button) return !state.devicePresent;  // a slider only warns
    switch (button->kind) {
        case ButtonKind::PageTab:
            return !state.devicePresent;
        case ButtonKind::SyncToggle:
            return !SyncCanAct(page, state.devicePresent);
        default:
            break;
    }
    // About opens only while the device is there.
    if (button->tag == tags::kAbout) return !state.devicePresent;
    return button->lockedWithoutDevice && !state.devicePresent;
}

}  // namespace

std::vector<AccessibleElement> DescribeControls(const MainWindow& window, const PanelState& state,
                                                std::optional<ControlId> focused) {
    const ControlModel& controls = window.Controls();
    const int page = window.CurrentPage();
    std::vector<AccessibleElement> elements;
    for (const FocusTarget& target : ReadingOrder(controls)) {
        const Control& control = controls[target.control];
        const int tag = control.tag;
        const ButtonTag* button = target.kind == FocusKind::Slider ? nullptr : ButtonForTag(tag);
        AccessibleElement element;
        element.name = NameOf(window, tag, state);
        element.role = RoleOf(button);
        element.pressed = button && window.HeldButtonTag() == tag;
        element.checked = CheckedOf(button, page, state);
        element.unavailable = UnavailableOf(control, button, page, state);
        element.focused = focused == target.control;
        element.defaultAction =
            DefaultActionOf(window.NamesForScreenReaders(), element.role, element.checked);
        // A knob's value label shares its tag.
        if (!button) element.value = CaptionOf(controls, controls.LastLabelWithTag(tag));
        element.place = target.extent;
        elements.push_back(std::move(element));
    }
    return elements;
}

}  // namespace tonedeck
