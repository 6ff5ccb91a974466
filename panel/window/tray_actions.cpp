/*
 * Maps tray icon events to the action the window takes. It also counts failed attempts to add the
 * icon, so the caller knows whether to ask the shell again or give up and show the window.
 */
#include "panel/window/tray_actions.h"

namespace tonedeck {

TrayAction TrayActionFor(TrayEvent event, bool version4) {
    switch (event) {
        case TrayEvent::LeftDoubleClick:
        case TrayEvent::RightDoubleClick:
        case TrayEvent::MiddleDoubleClick:
        case TrayEvent::Select:
        case TrayEvent::KeySelect:
            return TrayAction::Restore;
        case TrayEvent::ContextMenu:
            return TrayAction::OpenMenu;
        case TrayEvent::RightUp:
            // With version 4 the shell follows the release with ContextMenu: one menu, not two.
            return version4 ? TrayAction::None : TrayAction::OpenMenu;
        default:
            return TrayAction::None;
    }
}

// A success clears the count, so a later add starts from zero. With kAttempts 15, the fifteenth
// failure in a row gives ShowWindow, and every further failure keeps giving it.
TrayAddRetries::Next TrayAddRetries::Attempted(bool added) {
    if (added) {
        failed_ = 0;
        return Next::Done;
    }
    ++failed_;
    return failed_ < kAttempts ? Next::AskAgain : Next::ShowWindow;
}

}  // namespace tonedeck
