#pragma once
// "Tonedeck.exe /preset 2" and the other commands: handed to the panel that runs, which answers
// with what became of it; the start prints that in one line and exits with its code.

#include <string>
#include <vector>

#include "panel/app/panel_command.h"

namespace tonedeck {

int RunPanelCommandStart(const std::vector<std::u16string>& arguments,
                         const CommandReading& reading);

}  // namespace tonedeck
