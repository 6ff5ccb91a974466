// The Effect page: which room a control stands for and its number for the driver.

#include "panel/settings/room_effect.h"

#include "panel/settings/settings_controller.h"

namespace tonedeck {

bool ValidEffect(int effect) { return effect >= 1 && effect <= kEffectCount; }

uint32_t DriverEffectNumber(int effect) { return static_cast<uint32_t>(effect - 1); }

}  // namespace tonedeck
