// The Effect page: which room a control stands for and its number for the driver.

#include "panel/settings/room_effect.h"

#include "panel/settings/settings_controller.h"
#include "panel/window/button_tags.h"

namespace tonedeck {

int EffectForTag(int tag) {
    const int effect = tag - tags::kEffectNone + 1;
    return ValidEffect(effect) ? effect : 0;
}

bool ValidEffect(int effect) { return effect >= 1 && effect <= kEffectCount; }

uint32_t DriverEffectNumber(int effect) { return static_cast<uint32_t>(effect - 1); }

}  // namespace tonedeck
