// The tray quick menu and the hotkeys, run through the window's own button presses.

#include "panel/app/panel_controller.h"

namespace tonedeck {

const QuickTexts& PanelController::CurrentQuickTexts() const {
    return window_.QuickTextsOfLanguage();
}

std::vector<QuickMenuItem> PanelController::QuickMenu() {
    return BuildQuickMenu(State(), CurrentQuickTexts());
}

PanelController::QuickRun PanelController::RunQuickAction(QuickAction action) {
    const PanelState before = State();
    // Without the device a locked action says so in a notification: the window's warning box
    // would pop up from nowhere while the window is in the tray.
    if (QuickActionLocked(action, before)) {
        return {false, window_.Language().Entry(u"LabelWarning").caption};
    }
    window_.PressTag(QuickActionTag(action, before));
    return {true, QuickNotification(action, State(), CurrentQuickTexts())};
}

}  // namespace tonedeck
