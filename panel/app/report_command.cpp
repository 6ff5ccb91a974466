/*
 * Returns a report command only when the first argument is the report switch; a non-empty second
 * argument names the file, and any further arguments are ignored.
 */
#include "panel/app/report_command.h"

#include "panel/app/panel_command.h"

namespace tonedeck {

std::optional<ReportCommand> ReadReportCommand(const std::vector<std::u16string>& arguments) {
    if (arguments.empty()) return std::nullopt;
    if (!IsCommandLineSwitch(arguments.front(), u"report")) return std::nullopt;
    ReportCommand command;
    if (arguments.size() > 1 && !arguments[1].empty()) command.file = arguments[1];
    return command;
}

}  // namespace tonedeck
