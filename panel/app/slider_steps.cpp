#include "panel/app/slider_steps.h"

#include <algorithm>

#include "panel/settings/d3_page.h"
#include "panel/settings/eq_codes.h"
#include "panel/settings/mic_slider.h"
#include "panel/window/button_tags.h"

namespace tonedeck {

namespace {

bool Is3DKnob(int tag) { return tag >= tags::k3DKnobFirst && tag < tags::k3DKnobFirst + 4; }

int Clamped(int top, const SliderTravel& travel) {
    return std::clamp(top, travel.highest, std::max(travel.highest, travel.lowest));
}

}  // namespace

SliderTravel TravelOf(int knobTag, const SkinLayout& layout) {
    const int range = std::max(layout.SliderRange, 0);
    if (knobTag == tags::kMicKnob) return {layout.MicSliderTop, layout.MicSliderTop + range};
    // The 3D page keeps its own travel whatever the skin says.
    if (Is3DKnob(knobTag)) return {kD3KnobTopMin, kD3KnobTopMax};
    return {layout.EqSliderTop, layout.EqSliderTop + range};
}

int SliderValueAt(int knobTag, int top, const SkinLayout& layout) {
    if (knobTag == tags::kMicKnob) return MicPercentFromPlace(top, layout);
    if (Is3DKnob(knobTag)) return D3ValueFromTop(top, layout.SliderRange);
    return BandCodeFromOffset(top - layout.EqSliderTop, layout.SliderRange);
}

int StepTarget(int knobTag, int top, bool raise, const SkinLayout& layout) {
    const SliderTravel travel = TravelOf(knobTag, layout);
    const int from = Clamped(top, travel);
    const int value = SliderValueAt(knobTag, from, layout);
    const int direction = raise ? -1 : 1;
    int place = from;
    // Places between two readable values change nothing the user sees; pass them by.
    while (true) {
        const int next = Clamped(place + direction, travel);
        if (next == place) return place;
        place = next;
        if (SliderValueAt(knobTag, place, layout) != value) return place;
    }
}

int PageTarget(int knobTag, int top, bool raise, const SkinLayout& layout) {
    const SliderTravel travel = TravelOf(knobTag, layout);
    const int page = std::max(1, (travel.lowest - travel.highest) / 10);
    return Clamped(Clamped(top, travel) + (raise ? -page : page), travel);
}

}  // namespace tonedeck
