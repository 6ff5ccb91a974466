#pragma once
// The drawn controls a user can operate from the keyboard, in reading order, and where each one
// lies. The speakers of the virtual 7.1 field stay out: they move in two directions, which keys
// for one slider cannot say, and the rotation and reset buttons beside them reach the same field.

#include <optional>
#include <vector>

#include "panel/window/control_model.h"
#include "ports/rect.h"

namespace tonedeck {

enum class FocusKind { Button, PageTab, Slider };

struct FocusTarget {
    ControlId control;  // the image or label a press goes to; a slider's knob
    FocusKind kind;
    // In client units: the control itself; for a slider its knob and the whole track.
    Rect place;
    Rect extent;
    bool operator==(const FocusTarget&) const = default;
};

// The operable controls that show, main window and showing page together: top to bottom by
// rows (controls whose extents overlap vertically share a row), left to right within a row.
// Disabled ones included: a screen reader lists them as unavailable.
std::vector<FocusTarget> ReadingOrder(const ControlModel& controls);
// The reading order without the disabled controls: what Tab visits.
std::vector<FocusTarget> FocusOrder(const ControlModel& controls);

}  // namespace tonedeck
