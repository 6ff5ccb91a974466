#pragma once
// Which drawn control a screen reader reaches by moving up, down, left or right from another.

#include <cstddef>
#include <optional>
#include <vector>

#include "ports/accessible_element.h"

namespace tonedeck {

enum class ScreenDirection { Up, Down, Left, Right };

// Among the controls wholly beyond `from`'s edge in that direction: one in line with it before
// any other, then the nearest along the direction, then the nearest across it, then the first.
// None when nothing lies that way or `from` is no index.
std::optional<std::size_t> NearestInDirection(const std::vector<AccessibleElement>& elements,
                                              std::size_t from, ScreenDirection direction);

}  // namespace tonedeck
