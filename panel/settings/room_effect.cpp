// The Effect page: which room a control stands for and its number for the driver.

#include "panel/settings/room_effect.h"

#include "panel/settings/settings_controller.h"
#include "panel/window/control_table.h"

namespace tonedeck {

int EffectForTag(int tag) {
    const TaggedControl* button = ControlForTag(tag);
    return button && button->group == ControlGroup::Effect ? button->index : 0;
}

bool ValidEffect(int effect) { return effect >= 1 && effect <= kEffectCount; }

uint32_t DriverEffectNumber(int effect) { return static_cast<uint32_t>(effect - 1); }

}  // namespace tonedeck
