/*
 * Compares two snapshots of the drawn controls and turns the differences into screen-reader
 * events. SameSet checks whether both lists hold the same controls, index by index. When they do
 * not, a single Reorder on the client area (child 0) replaces all per-element events, and each
 * focused element in the new list gets a Focus event. Otherwise each index is checked for a
 * changed name, state and value, and Focus is reported only where focus was gained. Focus events
 * are collected separately and appended last.
 */
#include "accessibility/accessible_changes.h"

#include <cstddef>

namespace tonedeck {

namespace {

bool SameControl(const AccessibleElement& a, const AccessibleElement& b) {
    return a.role == b.role && a.place == b.place;
}

bool SameSet(const std::vector<AccessibleElement>& before,
             const std::vector<AccessibleElement>& after) {
    if (before.size() != after.size()) return false;
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (!SameControl(before[i], after[i])) return false;
    }
    return true;
}

bool SameState(const AccessibleElement& a, const AccessibleElement& b) {
    return a.pressed == b.pressed && a.checked == b.checked && a.unavailable == b.unavailable &&
           a.focused == b.focused;
}

// Child ids are one-based because 0 names the client area: index 0 gives 1, index 4 gives 5.
int ChildId(std::size_t index) { return static_cast<int>(index) + 1; }

}  // namespace

std::vector<AccessibleEvent> AccessibleChanges(const std::vector<AccessibleElement>& before,
                                               const std::vector<AccessibleElement>& after) {
    std::vector<AccessibleEvent> events;
    std::vector<AccessibleEvent> focus;
    if (!SameSet(before, after)) {
        events.push_back({AccessibleChange::Reorder, 0});
        for (std::size_t i = 0; i < after.size(); ++i) {
            if (after[i].focused) focus.push_back({AccessibleChange::Focus, ChildId(i)});
        }
    } else {
        for (std::size_t i = 0; i < after.size(); ++i) {
            const AccessibleElement& was = before[i];
            const AccessibleElement& now = after[i];
            // One index can yield several events, always in the order name, state, value. For
            // example, a button that is both renamed and pressed gives NameChange and then
            // StateChange for the same child.
            if (was.name != now.name) events.push_back({AccessibleChange::NameChange, ChildId(i)});
            if (!SameState(was, now)) {
                events.push_back({AccessibleChange::StateChange, ChildId(i)});
            }
            if (was.value != now.value) {
                events.push_back({AccessibleChange::ValueChange, ChildId(i)});
            }
            // An element that keeps its focus reports nothing, and losing focus is not reported
            // either.
            if (now.focused && !was.focused) focus.push_back({AccessibleChange::Focus, ChildId(i)});
        }
    }
    events.insert(events.end(), focus.begin(), focus.end());
    return events;
}

}  // namespace tonedeck
