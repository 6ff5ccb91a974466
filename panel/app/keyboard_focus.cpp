/*
 * Keeps the panel's keyboard focus as a control id and turns keys and reader requests into the
 * window's press, click and drag calls. Tab moves through FocusOrder, while a screen reader
 * addresses controls by ReadingOrder. Settle brings a focus whose control has left the order back
 * to the current page's tab. markShown_ decides whether the focus is shown: keys and reader focus
 * show it, and a pointer press hides it.
 */
#include "panel/app/keyboard_focus.h"

#include <algorithm>

#include "panel/app/slider_steps.h"
#include "panel/window/control_table.h"

namespace tonedeck {

namespace {

std::optional<std::size_t> IndexOf(const std::vector<FocusTarget>& order, ControlId control) {
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (order[i].control == control) return i;
    }
    return std::nullopt;
}

}  // namespace

std::optional<FocusTarget> KeyboardFocus::Settle(const std::vector<FocusTarget>& order) {
    if (!focused_) return std::nullopt;
    // Otherwise the control has left the order, for example after a page switch. The tab of the
    // page now shown takes the focus, or nothing does when no such tab is in the order.
    if (auto index = IndexOf(order, *focused_)) return order[*index];
    focused_.reset();
    const SettingsPage page = window_.CurrentPage();
    for (const FocusTarget& target : order) {
        const TaggedControl* tab = ControlForTag(window_.Controls()[target.control].tag);
        if (target.kind == FocusKind::PageTab && tab && OpensPage(*tab) == page) {
            focused_ = target.control;
            return target;
        }
    }
    return std::nullopt;
}

std::optional<FocusTarget> KeyboardFocus::Focused() {
    return Settle(FocusOrder(window_.Controls()));
}

std::optional<FocusTarget> KeyboardFocus::Marked() {
    if (!markShown_) return std::nullopt;
    return Focused();
}

void KeyboardFocus::PointerPressed(std::optional<ControlId> control) {
    markShown_ = false;
    if (!control) return;
    const ControlModel& controls = window_.Controls();
    const auto order = FocusOrder(controls);
    if (IndexOf(order, *control)) {
        focused_ = *control;
        return;
    }
    // A button's label presses its picture's button.
    const int tag = controls[*control].tag;
    const TaggedControl* button = ControlForTag(tag);
    if (tag == tags::kClose || !button || !IsButton(button->kind)) return;
    // Each target with the same tag overwrites the one before, so the last one in focus order
    // takes the focus.
    for (const FocusTarget& target : order) {
        if (controls[target.control].tag == tag) focused_ = target.control;
    }
}

std::optional<ControlId> KeyboardFocus::ReaderControlAt(std::size_t index) const {
    const auto order = ReadingOrder(window_.Controls());
    if (index >= order.size()) return std::nullopt;
    return order[index].control;
}

bool KeyboardFocus::FocusOn(ControlId control) {
    return FocusIn(ReadingOrder(window_.Controls()), control) != nullptr;
}

bool KeyboardFocus::PressOn(ControlId control) {
    const auto order = ReadingOrder(window_.Controls());
    const FocusTarget* target = FocusIn(order, control);
    if (!target) return false;
    // A slider has no press; its value moves with the keys.
    if (target->kind != FocusKind::Slider) Click(target->control);
    return true;
}

const FocusTarget* KeyboardFocus::FocusIn(const std::vector<FocusTarget>& order,
                                          ControlId control) {
    // A reader counts in the reading order, which lists disabled controls that take no focus.
    const auto index = IndexOf(order, control);
    // A disabled control gives null and leaves the focus where it was.
    if (!index || !window_.Controls()[control].enabled) return nullptr;
    focused_ = control;
    markShown_ = true;
    return &order[*index];
}

void KeyboardFocus::MoveFocus(const std::vector<FocusTarget>& order, bool backward) {
    if (order.empty()) return;
    const auto current = Settle(order);
    const std::size_t count = order.size();
    // With nothing focused, forward starts at the first target and backward at the last. Otherwise
    // it wraps: at 0 of 5, backward gives (0 + 4) % 5 = 4.
    std::size_t next = backward ? count - 1 : 0;
    if (current) {
        const std::size_t at = *IndexOf(order, current->control);
        next = backward ? (at + count - 1) % count : (at + 1) % count;
    }
    focused_ = order[next].control;
}

// The three calls follow each other as one full press of the control.
void KeyboardFocus::Click(ControlId control) {
    window_.Press(control);
    window_.Release(control);
    window_.Click(control);
}

void KeyboardFocus::SwitchPage(const std::vector<FocusTarget>& order, bool backward) {
    std::vector<std::pair<SettingsPage, ControlId>> tabs;
    for (const FocusTarget& target : order) {
        if (target.kind != FocusKind::PageTab) continue;
        tabs.emplace_back(OpensPage(*ControlForTag(window_.Controls()[target.control].tag)),
                          target.control);
    }
    if (tabs.empty()) return;
    // Sorted by page, so Ctrl+Tab walks pages in page order whatever the focus order. If the
    // current page has no tab, forward goes to the first and backward to the last.
    std::sort(tabs.begin(), tabs.end());
    const SettingsPage page = window_.CurrentPage();
    const std::size_t count = tabs.size();
    std::size_t next = backward ? count - 1 : 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (tabs[i].first != page) continue;
        next = backward ? (i + count - 1) % count : (i + 1) % count;
    }
    Click(tabs[next].second);
}

void KeyboardFocus::MoveSlider(const FocusTarget& target, int top) {
    const Control& knob = window_.Controls()[target.control];
    // The drag moves by top - knob.top from the grip, so a knob at 120 sent to 100 moves 20 up. A
    // press that does not capture the knob moves nothing but is still released.
    if (top == knob.top) return;
    // A drag from the knob's middle straight up or down to the place, as the mouse makes it.
    const Point grip{target.place.left + target.place.width / 2,
                     target.place.top + target.place.height / 2};
    window_.HookPress(grip, grip);
    if (window_.CapturedControl() == target.control) {
        window_.HookMove({grip.x, grip.y + (top - knob.top)});
    }
    window_.HookRelease();
}

bool KeyboardFocus::KeyDown(PanelKey key, KeyModifiers modifiers) {
    const auto order = FocusOrder(window_.Controls());
    const auto focused = Settle(order);
    switch (key) {
        case PanelKey::Tab:
            markShown_ = true;
            if (modifiers.ctrl) {
                SwitchPage(order, modifiers.shift);
            } else {
                MoveFocus(order, modifiers.shift);
            }
            return true;
        case PanelKey::Escape:
            // A held Escape closes only once, and the close image is clicked only if the window
            // has one.
            if (modifiers.repeat) return true;
            if (auto close = window_.Controls().Find(u"CloseImage")) Click(*close);
            return true;
        case PanelKey::Space:
        case PanelKey::Enter:
            markShown_ = true;
            // Space and Enter show the mark even when they click nothing.
            if (!focused || focused->kind == FocusKind::Slider || modifiers.repeat) return true;
            Click(focused->control);
            return true;
        case PanelKey::Left:
        case PanelKey::Right:
        case PanelKey::Up:
        case PanelKey::Down:
        case PanelKey::PageUp:
        case PanelKey::PageDown: {
            // Returning false leaves the arrow or page key to the caller; the mark is shown only
            // when a slider takes the key.
            if (!focused || focused->kind != FocusKind::Slider) return false;
            markShown_ = true;
            const bool raise =
                key == PanelKey::Right || key == PanelKey::Up || key == PanelKey::PageUp;
            const int tag = window_.Controls()[focused->control].tag;
            const int top = window_.Controls()[focused->control].top;
            const bool page = key == PanelKey::PageUp || key == PanelKey::PageDown;
            MoveSlider(*focused, page ? PageTarget(tag, top, raise, window_.Layout())
                                      : StepTarget(tag, top, raise, window_.Layout()));
            return true;
        }
    }
    return false;
}

}  // namespace tonedeck
