/*
 * Walks every control id of the model, skipping unnamed controls, and converts each control's
 * client-area box to device pixels. Width and height are scaled far edges minus scaled near edges.
 * This keeps each right and bottom edge where the scaled origin plus size lands, rather than
 * rounding the size on its own.
 */
#include "apps/tonedeck-sim/window_layout_report.h"

#include "common/text.h"

namespace tonedeck {

std::string DescribeWindowLayout(const ControlModel& window, const DisplayScale& scale) {
    std::string text = "[Controls]\r\n";
    for (ControlId id = 0; id < window.size(); ++id) {
        const Control& control = window[id];
        if (control.name.empty()) continue;
        const Point origin = window.ClientOrigin(id);
        const int left = scale.ToDevice(origin.x);
        const int top = scale.ToDevice(origin.y);
        const int width = scale.ToDevice(origin.x + control.width) - left;
        const int height = scale.ToDevice(origin.y + control.height) - top;
        text += U16ToUtf8(control.name) + "=" + std::to_string(left) + "," + std::to_string(top) +
                "," + std::to_string(width) + "," + std::to_string(height) + "," +
                (window.Showing(id) ? "1" : "0") + "," + (control.enabled ? "1" : "0") + "\r\n";
    }
    return text;
}

}  // namespace tonedeck
