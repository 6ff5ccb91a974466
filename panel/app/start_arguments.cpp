/*
 * Decides what this start is for from its first argument: the start switch, the report switch, or
 * else a panel command. An argument that none of these readings accepts becomes a problem that
 * lists the commands.
 */
#include "panel/app/start_arguments.h"

#include "common/command_switch.h"

namespace tonedeck {

namespace {

constexpr char16_t kStartSwitch[] = u"start";
constexpr char16_t kReportSwitch[] = u"report";

CommandProblem Unknown(const std::u16string& argument) {
    return {argument + u" is no command; the commands are " + PanelCommandNames() +
            u", /report and -start"};
}

StartRequest ReadReport(const std::vector<std::u16string>& arguments) {
    // Only the switch and one file are accepted; an empty file argument leaves the report going to
    // the console.
    if (arguments.size() > 2) return CommandProblem{u"/report: takes one file at most"};
    ReportCommand report;
    if (arguments.size() == 2 && !arguments[1].empty()) report.file = arguments[1];
    return report;
}

}  // namespace

StartRequest ReadStartArguments(const std::vector<std::u16string>& arguments) {
    if (arguments.empty()) return StartThePanel{};
    const std::u16string& first = arguments.front();
    if (IsSwitchNamed(first, kStartSwitch)) {
        // "-start" must stand alone and carry no value; an extra argument or a value attached to
        // the switch is refused.
        if (arguments.size() > 1 || ReadCommandSwitch(first)->value) {
            return CommandProblem{u"-start: takes no value"};
        }
        return StartThePanel{};
    }
    if (IsSwitchNamed(first, kReportSwitch)) return ReadReport(SeparatedArguments(arguments));
    const auto reading = ReadPanelCommand(arguments);
    // No reading means the first argument names no panel command; a reading that holds a problem
    // is passed on unchanged.
    if (!reading) return Unknown(first);
    if (const auto* problem = std::get_if<CommandProblem>(&*reading)) return *problem;
    return std::get<PanelCommand>(*reading);
}

}  // namespace tonedeck
