/*
 * Builds what screen readers are told. For each focus target in ReadingOrder it looks up the
 * control and its tag entry, takes the shown state from StateOf for the current page, and fills
 * one AccessibleElement with a name, role, states, default action, slider value and place. Names
 * come from a label's caption or from the window's accessible names, so they follow the window's
 * current texts.
 */
#include "panel/app/accessible_description.h"

#include <string_view>

#include "common/text.h"
#include "panel/window/control_table.h"
#include "panel/window/focus_order.h"

namespace tonedeck {

namespace {

// Picked by a link button's picture number: picture 1 adds the text for NameLinkTogether.
constexpr std::u16string_view kLinkModeNames[] = {u"NameLinkIndependent", u"NameLinkTogether",
                                                  u"NameLinkMirrored"};

// The caption of a label that shows; a label without text is hidden and says nothing.
std::u16string CaptionOf(const ControlModel& controls, std::optional<ControlId> label) {
    // A label that Find did not locate, or a hidden one, gives empty text rather than an old
    // caption.
    if (!label || !controls[*label].visible) return {};
    return std::u16string(TrimChar(controls[*label].caption, u' '));
}

std::u16string NameOf(const MainWindow& window, const TaggedControl& control,
                      const ControlState& shown) {
    const ControlModel& controls = window.Controls();
    const AccessibleNames& names = window.NamesForScreenReaders();
    // Names are sought in this order: the named label's caption; then, when no name key is set,
    // the last label sharing the control's tag; then the text for the name key.
    if (!control.nameLabel.empty()) return CaptionOf(controls, controls.Find(control.nameLabel));
    if (control.nameKey.empty()) return CaptionOf(controls, controls.LastLabelWithTag(control.tag));
    std::u16string name = names.Name(control.nameKey);
    // A link button says its mode, as its picture shows it.
    if (control.kind == TagKind::Cycle) name += u", " + names.Name(kLinkModeNames[shown.picture]);
    return name;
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
    // Sliders have no default action and get empty text.
    return {};
}

AccessibleRole RoleOf(TagKind kind) {
    switch (kind) {
        case TagKind::Switch:
        case TagKind::SyncToggle:
            return AccessibleRole::CheckButton;
        case TagKind::Radio:
            return AccessibleRole::RadioButton;
        case TagKind::PageTab:
            return AccessibleRole::PageTab;
        case TagKind::Knob:
        case TagKind::Bar:
        case TagKind::Speaker:
            return AccessibleRole::Slider;
        case TagKind::Push:
        case TagKind::Cycle:
            break;
    }
    // Push and Cycle (the link button) are announced as push buttons.
    return AccessibleRole::PushButton;
}

}  // namespace

std::vector<AccessibleElement> DescribeControls(const MainWindow& window, const PanelState& state,
                                                std::optional<ControlId> focused) {
    const ControlModel& controls = window.Controls();
    const SettingsPage page = window.CurrentPage();
    std::vector<AccessibleElement> elements;
    for (const FocusTarget& target : ReadingOrder(controls)) {
        const Control& control = controls[target.control];
        const int tag = control.tag;
        const TaggedControl& tagged = *ControlForTag(tag);
        const ControlState shown = StateOf(tagged, state, page);
        const bool slider = target.kind == FocusKind::Slider;
        AccessibleElement element;
        element.name = NameOf(window, tagged, shown);
        element.role = RoleOf(tagged.kind);
        // Only a button, never a slider, can show as held down, and only when the window's held
        // tag is this control's tag.
        element.pressed = !slider && window.HeldButtonTag() == tag;
        element.checked = shown.on;
        // Disabled where a press would do nothing at all, unavailable also where it only warns.
        element.unavailable = !control.enabled || !shown.available;
        // With no focused control, nullopt matches no target.
        element.focused = focused == target.control;
        // A check button offers uncheck once it is checked, so the action follows element.checked,
        // set just above.
        element.defaultAction =
            DefaultActionOf(window.NamesForScreenReaders(), element.role, element.checked);
        // A knob's value label shares its tag.
        if (slider) element.value = CaptionOf(controls, controls.LastLabelWithTag(tag));
        element.place = target.extent;
        elements.push_back(std::move(element));
    }
    return elements;
}

}  // namespace tonedeck
