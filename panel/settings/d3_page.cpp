// The 3D page's knob rules.

#include "panel/settings/d3_page.h"

#include <algorithm>

#include "panel/settings/settings_controller.h"

namespace tonedeck {

int D3ValueFromTop(int top, int sliderRange) {
    // A skin without a travel length has no scale; its knobs read as the ends they are nearest.
    if (sliderRange <= 0) return top <= kD3KnobTopMin ? kD3MaxValue : 0;
    // Integer division truncates: range 120, top 165 gives 15 − (60×15)/120 = 15 − 7 = 8.
    return kD3MaxValue - ((top - kD3KnobTopMin) * kD3MaxValue) / sliderRange;
}

int D3TopFromValue(int value, int sliderRange) {
    // Value 8, range 120 gives 120 − 64 + 105 = 161, so a round trip through D3ValueFromTop can
    // move a knob.
    return sliderRange - (value * sliderRange) / kD3MaxValue + kD3KnobTopMin;
}

D3KnobTops D3KnobTopsFor(const D3Block& block, int sliderRange) {
    D3KnobTops tops{};
    tops[kD3LeftBeta] = D3TopFromValue(block.leftBeta, sliderRange);
    tops[kD3LeftAlpha] = D3TopFromValue(block.leftAlpha, sliderRange);
    tops[kD3RightBeta] = D3TopFromValue(block.rightBeta, sliderRange);
    tops[kD3RightAlpha] = D3TopFromValue(block.rightAlpha, sliderRange);
    return tops;
}

std::optional<int> LinkedPartnerTop(int mode, int top) {
    // Mode 1 moves the partner to the same place, and mode 2 mirrors it (top 125 gives 330 − 125 =
    // 205). Any other mode leaves the partner where it is.
    if (mode == 1) return top;
    if (mode == 2) return kD3MirrorSum - top;
    return std::nullopt;
}

D3Knob D3Partner(D3Knob knob) {
    switch (knob) {
        case kD3LeftBeta:
            return kD3RightBeta;
        case kD3RightBeta:
            return kD3LeftBeta;
        case kD3LeftAlpha:
            return kD3RightAlpha;
        // Right alpha, and any value outside the four knobs, maps to left alpha.
        default:
            return kD3LeftAlpha;
    }
}

bool IsAlphaKnob(D3Knob knob) { return knob == kD3LeftAlpha || knob == kD3RightAlpha; }

}  // namespace tonedeck
