#pragma once
// What a screen reader learns of one drawn control. The window draws its controls itself, so
// Windows' accessibility interfaces have nothing to ask but this description.

#include <string>

#include "ports/rect.h"

namespace tonedeck {

enum class AccessibleRole { PushButton, CheckButton, RadioButton, Slider, PageTab };

struct AccessibleElement {
    std::u16string name;
    AccessibleRole role = AccessibleRole::PushButton;
    bool pressed = false;      // held down at this moment
    bool checked = false;      // a switch that is on, the selected radio button or page
    bool unavailable = false;  // does nothing now (no device, disabled)
    bool focused = false;      // has the keyboard focus
    // Sliders: the value as the user reads it; empty for the other roles.
    std::u16string value;
    // What a press does, as the reader announces it ("Press", "Check"); empty when the control
    // has no press (a slider moves instead).
    std::u16string defaultAction;
    // Place in the window's client area, in 96-dpi units.
    Rect place;

    bool operator==(const AccessibleElement&) const = default;
};

}  // namespace tonedeck
