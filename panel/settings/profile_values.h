#pragma once
// A sound profile's values, read from the file once for both ways of taking them: sent to the
// device as a load, or into the settings alone. A key the file lacks has no value here; so has a
// key whose value does not convert, which is also reported.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "common/profile_document.h"
#include "panel/settings/profile_format.h"

namespace tonedeck {

struct ProfileValues {
    std::array<std::optional<PresetLine>, kPresetCount> presets;  // S1 to S4
    std::optional<uint8_t> leftAlpha;  // each 3D value keeps its low 8 bits
    std::optional<uint8_t> leftBeta;
    std::optional<uint8_t> rightAlpha;
    std::optional<uint8_t> rightBeta;
    std::optional<bool> fbm;
    std::optional<bool> d3Enable;
    std::optional<int> effect;  // as written; the reader of the values checks it
    std::optional<bool> virtualEnable;
    std::array<std::optional<SpeakerPoint>, kSpeakerCount> speakers;  // by SpeakerIndex
    // An empty LEDON is no value and no problem: such a profile leaves the LED alone.
    std::optional<bool> ledOn;
};

// Problems are added in the order the keys are read: presets, 3D, effect, 7.1 switch, speakers
// (L, R, C, SUB, LS, RS, LB, RB), LED.
ProfileValues ReadProfileValues(const ProfileDocument& document,
                                std::vector<ProfileValueProblem>& problems);

// The file holds a profile key, and every value it holds converts.
bool ProfileReadsWhole(const ProfileDocument& document);

}  // namespace tonedeck
