#pragma once
// What a test compares between two runs of the panel: the device traffic and the window's looks.

#include <string>
#include <vector>

#include "common/text.h"
#include "panel/window/control_model.h"
#include "settings_rig.h"

namespace tonedeck::test {

// What the window shows: pictures, captions, label colours and the page of every control.
inline std::vector<std::u16string> Looks(const ControlModel& controls) {
    std::vector<std::u16string> looks;
    for (ControlId id = 0; id < controls.size(); ++id) {
        const Control& c = controls[id];
        looks.push_back(c.name + u"|" + c.picture + u"|" + c.caption + u"|" +
                        Utf8ToU16(std::to_string(c.font.color)) + u"|" +
                        Utf8ToU16(std::to_string(c.pageIndex)));
    }
    return looks;
}

inline std::vector<std::string> Traffic(const std::vector<TrafficEvent>& timeline) {
    std::vector<std::string> lines;
    for (const TrafficEvent& event : timeline) {
        std::string line = event.kind + " " + std::to_string(event.code);
        for (uint8_t byte : event.bytes) line += " " + std::to_string(byte);
        lines.push_back(line);
    }
    return lines;
}

}  // namespace tonedeck::test
