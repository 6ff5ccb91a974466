#pragma once
// The main window's controls as an INI text for tests that click them: one line per named
// control, "Name=left,top,width,height,showing,enabled" with the place in client pixels of a
// screen of the given density.

#include <string>

#include "panel/window/control_model.h"
#include "ports/display_scale.h"

namespace tonedeck {

std::string DescribeWindowLayout(const ControlModel& window, const DisplayScale& scale);

}  // namespace tonedeck
