#pragma once
// What a start of Tonedeck.exe is asked for by its arguments: the panel (none, or the logon
// entry's "-start"), the support report, a command for the running panel, or nothing that can be
// done, which is said and ends the start without a window.

#include <string>
#include <variant>
#include <vector>

#include "panel/app/panel_command.h"
#include "panel/app/report_command.h"

namespace tonedeck {

// Starts the panel, or brings the running one to the front.
struct StartThePanel {};

using StartRequest = std::variant<StartThePanel, ReportCommand, PanelCommand, CommandProblem>;

// The arguments after the program's name.
StartRequest ReadStartArguments(const std::vector<std::u16string>& arguments);

}  // namespace tonedeck
