/*
 * Builds the keyboard and screen-reader order of the window's drawn controls from the control
 * table. Only table entries that `IsButton` accepts and knobs enter it. A button maps to the image
 * or label that shows it; a knob maps to its knob image, widened over its bar. `ReadingOrder`
 * groups these into rows by vertical overlap and orders each row left to right, and `FocusOrder`
 * then drops the disabled ones.
 */
#include "panel/window/focus_order.h"

#include <algorithm>
#include <string_view>

#include "panel/window/control_table.h"

namespace tonedeck {

namespace {

// The control's rectangle in client units, taken from its client origin and its own width and
// height.
Rect ClientRect(const ControlModel& controls, ControlId id) {
    const Point origin = controls.ClientOrigin(id);
    return {origin.x, origin.y, controls[id].width, controls[id].height};
}

// The smallest rectangle covering both; {0,0,10,10} and {20,5,10,10} give {0,0,30,15}.
Rect Union(const Rect& a, const Rect& b) {
    const int left = std::min(a.left, b.left);
    const int top = std::min(a.top, b.top);
    const int right = std::max(a.left + a.width, b.left + b.width);
    const int bottom = std::max(a.top + a.height, b.top + b.height);
    return {left, top, right - left, bottom - top};
}

// False both when the lookup found nothing and when the control is found but not showing.
bool Usable(const ControlModel& controls, std::optional<ControlId> id) {
    return id && controls.Showing(*id);
}

std::optional<FocusTarget> ButtonTarget(const ControlModel& controls, const TaggedControl& button) {
    const int tag = button.tag;
    // Tag 0 is also every untagged control's; only the close button acts on it.
    const auto image =
        tag == tags::kClose ? controls.Find(u"CloseImage") : controls.LastImageWithTag(tag);
    const auto label = controls.LastLabelWithTag(tag);
    // A page tab is its label, and so is the sync switch, whose tick beside it shows only while
    // it is on; other buttons are their picture, or their label where no picture shows.
    std::optional<ControlId> target;
    if (button.kind == TagKind::PageTab || button.kind == TagKind::SyncToggle) {
        if (Usable(controls, label)) target = label;
    } else if (Usable(controls, image)) {
        target = image;
    } else if (Usable(controls, label)) {
        target = label;
    }
    // A button with nothing showing is left out of the order altogether.
    if (!target) return std::nullopt;
    const Rect place = ClientRect(controls, *target);
    // For buttons `place` and `extent` are the same rectangle; only sliders widen `extent`.
    return FocusTarget{*target,
                       button.kind == TagKind::PageTab ? FocusKind::PageTab : FocusKind::Button,
                       place, place};
}

// The knob takes the focus and gives `place`. `extent` adds the bar named in the entry's `track`,
// so that row grouping sees the slider's full height. With no bar found, `extent` is the knob
// alone.
std::optional<FocusTarget> SliderTarget(const ControlModel& controls, const TaggedControl& track) {
    const auto knob = controls.LastImageWithTag(track.tag);
    if (!Usable(controls, knob)) return std::nullopt;
    const Rect place = ClientRect(controls, *knob);
    const auto bar = controls.Find(track.track);
    const Rect extent = bar ? Union(place, ClientRect(controls, *bar)) : place;
    return FocusTarget{*knob, FocusKind::Slider, place, extent};
}

}  // namespace

// `erase_if` keeps the remaining targets in their reading order.
std::vector<FocusTarget> FocusOrder(const ControlModel& controls) {
    std::vector<FocusTarget> order = ReadingOrder(controls);
    std::erase_if(order, [&controls](const FocusTarget& target) {
        return !controls[target.control].enabled;
    });
    return order;
}

std::vector<FocusTarget> ReadingOrder(const ControlModel& controls) {
    std::vector<FocusTarget> targets;
    // Buttons before knobs: where two share a place, the button comes first.
    for (const TaggedControl& control : ControlTable()) {
        if (!IsButton(control.kind)) continue;
        if (auto target = ButtonTarget(controls, control)) targets.push_back(*target);
    }
    for (const TaggedControl& control : ControlTable()) {
        if (control.kind != TagKind::Knob) continue;
        if (auto target = SliderTarget(controls, control)) targets.push_back(*target);
    }
    // Rows: sorted by top, a target joins the row while it starts above the row's lowest edge.
    std::sort(targets.begin(), targets.end(), [](const FocusTarget& a, const FocusTarget& b) {
        // Ties in top are settled later, by left within the row.
        return a.extent.top < b.extent.top;
    });
    std::vector<int> rowOf(targets.size());
    int row = -1;
    int rowBottom = 0;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const Rect& extent = targets[i].extent;
        // With extents at top 10 (height 20), 25 (height 10), 32 and 40: the first opens row 0
        // with bottom 30. The second starts above 30, so it joins and the bottom grows to 35. The
        // third, at 32, is under 35 and joins too. The fourth, at 40, opens row 1.
        if (row < 0 || extent.top >= rowBottom) {
            ++row;
            rowBottom = extent.top + extent.height;
        } else {
            rowBottom = std::max(rowBottom, extent.top + extent.height);
        }
        rowOf[i] = row;
    }
    // Indices are sorted rather than targets, so that `rowOf` stays aligned with `targets`. The
    // stable sort keeps the order left by the top sort among targets equal in row, left and top.
    std::vector<std::size_t> order(targets.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const Rect& ra = targets[a].extent;
        const Rect& rb = targets[b].extent;
        if (rowOf[a] != rowOf[b]) return rowOf[a] < rowOf[b];
        if (ra.left != rb.left) return ra.left < rb.left;
        return ra.top < rb.top;
    });
    std::vector<FocusTarget> result;
    result.reserve(targets.size());
    for (std::size_t i : order) result.push_back(targets[i]);
    return result;
}

}  // namespace tonedeck
