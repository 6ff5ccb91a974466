#pragma once
// What a screen reader must be told when the drawn controls' description changes.

#include <vector>

#include "ports/accessible_element.h"

namespace tonedeck {

enum class AccessibleChange { Reorder, NameChange, StateChange, ValueChange, Focus };

struct AccessibleEvent {
    AccessibleChange change = AccessibleChange::Reorder;
    // 0 for the window's client area itself, index + 1 for an element.
    int child = 0;

    bool operator==(const AccessibleEvent&) const = default;
};

// An element counts as the same control while it keeps its index, role and place; when any
// element does not, the whole list is new (another page) and readers must read it again.
// Focus events come last, after the changes they may follow from.
std::vector<AccessibleEvent> AccessibleChanges(const std::vector<AccessibleElement>& before,
                                               const std::vector<AccessibleElement>& after);

}  // namespace tonedeck
