#pragma once
// A place on a window, in 96-dpi units unless its user says otherwise.

namespace tonedeck {

struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Rect&) const = default;
};

}  // namespace tonedeck
