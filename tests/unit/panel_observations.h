#pragma once
// The panel started on the simulated world with its microphone, and what a test compares between
// two such panels: the device traffic and the window's looks.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/text.h"
#include "panel/window/control_model.h"
#include "panel_world.h"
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

struct StartedPanel : PanelWorld {
    StartedPanel() {
        AddUsbMicrophone(audio, {});
        Panel().Construct();
        timeline.clear();
    }
    ~StartedPanel() {
        Panel().OnExit();
        EXPECT_EQ(world.OpenHandleCount(), 0u);
    }
};

// `actual` sent and shows what `expected` did, which did something.
inline void ExpectSameEffect(StartedPanel& actual, StartedPanel& expected) {
    EXPECT_FALSE(expected.timeline.empty() && expected.audio.endpointCalls == 0)
        << "the click sent nothing to compare with";
    EXPECT_EQ(Traffic(actual.timeline), Traffic(expected.timeline));
    EXPECT_EQ(actual.audio.endpointCalls, expected.audio.endpointCalls);
    EXPECT_EQ(actual.audio.endpoints.front().mute, expected.audio.endpoints.front().mute);
    EXPECT_EQ(actual.audio.endpoints.front().listen, expected.audio.endpoints.front().listen);
    EXPECT_EQ(Looks(actual.Panel().Window().Controls()),
              Looks(expected.Panel().Window().Controls()));
    EXPECT_EQ(actual.firmware().gpio(), expected.firmware().gpio());
    EXPECT_EQ(actual.world.filterDriver().roomEffect(), expected.world.filterDriver().roomEffect());
    EXPECT_TRUE(actual.host.warnings.empty());
}

}  // namespace tonedeck::test
