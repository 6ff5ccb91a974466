/*
 * Maps a knob's tag to its slider kind through the control table, then derives its travel, its
 * value and where keys move it from the skin layout. TravelOf and SliderValueAt pick the
 * microphone formulas, the 3D formulas, or the equalizer formulas for any other tag. StepTarget
 * and PageTarget first clamp the starting place into the travel.
 */
#include "panel/app/slider_steps.h"

#include <algorithm>

#include "panel/settings/d3_page.h"
#include "panel/settings/eq_codes.h"
#include "panel/settings/mic_slider.h"
#include "panel/window/control_table.h"

namespace tonedeck {

namespace {

ControlGroup SliderOf(int knobTag) {
    const TaggedControl* knob = ControlForTag(knobTag);
    // A tag missing from the table gives None and is then treated as an equalizer knob.
    return knob ? knob->group : ControlGroup::None;
}

int Clamped(int top, const SliderTravel& travel) {
    // When lowest is below highest, the max collapses the bounds to highest, so clamp never
    // receives reversed bounds.
    return std::clamp(top, travel.highest, std::max(travel.highest, travel.lowest));
}

}  // namespace

SliderTravel TravelOf(int knobTag, const SkinLayout& layout) {
    // A negative SliderRange counts as 0, which leaves a travel of one place.
    const int range = std::max(layout.SliderRange, 0);
    const ControlGroup slider = SliderOf(knobTag);
    if (slider == ControlGroup::MicGain) return {layout.MicSliderTop, layout.MicSliderTop + range};
    // The 3D page keeps its own travel whatever the skin says.
    if (slider == ControlGroup::Sound3D) return {kD3KnobTopMin, kD3KnobTopMax};
    return {layout.EqSliderTop, layout.EqSliderTop + range};
}

int SliderValueAt(int knobTag, int top, const SkinLayout& layout) {
    const ControlGroup slider = SliderOf(knobTag);
    if (slider == ControlGroup::MicGain) return MicPercentFromPlace(top, layout);
    if (slider == ControlGroup::Sound3D) return D3ValueFromTop(top, layout.SliderRange);
    return BandCodeFromOffset(top - layout.EqSliderTop, layout.SliderRange);
}

int StepTarget(int knobTag, int top, bool raise, const SkinLayout& layout) {
    const SliderTravel travel = TravelOf(knobTag, layout);
    const int from = Clamped(top, travel);
    const int value = SliderValueAt(knobTag, from, layout);
    // Higher values lie at smaller tops, so raising steps upward by -1.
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
    // Example: a travel from 10 to 110 gives a page of 10; a travel shorter than 10 places still
    // moves by 1.
    const int page = std::max(1, (travel.lowest - travel.highest) / 10);
    return Clamped(Clamped(top, travel) + (raise ? -page : page), travel);
}

}  // namespace tonedeck
