// The EQ page's knob rules.

#include "panel/settings/eq_page.h"

#include <algorithm>
#include <cstdio>

#include "common/text.h"
#include "panel/settings/eq_codes.h"
#include "panel/settings/settings_controller.h"

namespace tonedeck {

// Holds a knob's top between `sliderTop` and `sliderTop + sliderRange`; a negative range counts as
// 0, so the clamp's upper bound is never below its lower bound. With top 10 and range 100, 5
// becomes 10 and 130 becomes 110.
int ClampEqKnobTop(int top, const EqSliderGeometry& geometry) {
    const int bottom = geometry.sliderTop + std::max(geometry.sliderRange, 0);
    return std::clamp(top, geometry.sliderTop, bottom);
}

// Centres the knob on the pressed point before clamping: pointY 60 with knobHeight 20 gives 50.
int EqKnobTopForBarPress(int pointY, int knobHeight, const EqSliderGeometry& geometry) {
    return ClampEqKnobTop(pointY - knobHeight / 2, geometry);
}

// Lower-case hex without a prefix, e.g. 0x1A3 gives "1a3".
std::u16string BandValueText(uint16_t code) {
    char text[8];
    std::snprintf(text, sizeof text, "%x", static_cast<unsigned>(code));
    return Utf8ToU16(text);
}

}  // namespace tonedeck
