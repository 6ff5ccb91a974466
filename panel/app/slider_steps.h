#pragma once
// Where a key puts a slider's knob: one step is the nearest place whose value reads
// differently, a page a tenth of the travel. Places are knob tops in page units; the top end of
// every travel is the highest value.

#include "panel/window/skin_settings.h"

namespace tonedeck {

struct SliderTravel {
    int highest = 0;  // top of the travel
    int lowest = 0;   // bottom of the travel
};

// For the equalizer, 3D and microphone knobs.
SliderTravel TravelOf(int knobTag, const SkinLayout& layout);
// The value a knob at `top` stands for: band code, 3D value or microphone percent.
int SliderValueAt(int knobTag, int top, const SkinLayout& layout);

// `raise` moves towards higher values. The result stays inside the travel; it is `top` when
// the knob cannot move that way.
int StepTarget(int knobTag, int top, bool raise, const SkinLayout& layout);
int PageTarget(int knobTag, int top, bool raise, const SkinLayout& layout);

}  // namespace tonedeck
