// Commands from the command line, run through the window's own button presses.

#include "panel/app/panel_controller.h"
#include "panel/window/control_table.h"

namespace tonedeck {

namespace {

bool SwitchNeedsPress(SwitchTo to, bool on) {
    return to == SwitchTo::Toggle || (to == SwitchTo::On) != on;
}

}  // namespace

CommandOutcome PanelController::RunCommand(const PanelCommand& command) {
    switch (command.kind) {
        case PanelCommand::Kind::Action:
            return RunQuickAction(command.action).ran ? CommandOutcome::Done
                                                      : CommandOutcome::NoDevice;
        case PanelCommand::Kind::Switch: {
            // "on" for a switch that is on already has nothing to do, but a script still learns
            // that the device is not there.
            const PanelState before = State();
            if (QuickActionLocked(command.action, before)) return CommandOutcome::NoDevice;
            if (!SwitchNeedsPress(command.to, QuickActionShownOn(command.action, before))) {
                return CommandOutcome::Done;
            }
            return RunQuickAction(command.action).ran ? CommandOutcome::Done
                                                      : CommandOutcome::NoDevice;
        }
        case PanelCommand::Kind::Load:
            break;
        case PanelCommand::Kind::Show:
        case PanelCommand::Kind::Hide:
            return CommandOutcome::BadArgument;
    }
    // The button's press, release and click, as a key would give them; without the device the
    // press would only warn, with a box a script's user did not ask for.
    const auto load = window_.Controls().LastImageWithTag(tags::kLoad);
    if (!load || !StateOf(*ControlForTag(tags::kLoad), State(), window_.CurrentPage()).available) {
        return CommandOutcome::NoDevice;
    }
    dialogs_.AnswerNextOpen(command.file);
    loadNoticeShown_ = false;
    window_.Press(*load);
    window_.Release(*load);
    window_.Click(*load);
    // Not asked for the file: the device did not open.
    if (!dialogs_.AnswerTaken()) return CommandOutcome::NoDevice;
    return loadNoticeShown_ ? CommandOutcome::ProfileProblem : CommandOutcome::Done;
}

}  // namespace tonedeck
