#pragma once
// What screen readers are told about the window: one element per control a user can operate,
// in the keyboard's focus order.

#include <optional>
#include <vector>

#include "panel/window/main_window.h"
#include "ports/accessible_element.h"

namespace tonedeck {

std::vector<AccessibleElement> DescribeControls(const MainWindow& window, const PanelState& state,
                                                std::optional<ControlId> focused);

}  // namespace tonedeck
