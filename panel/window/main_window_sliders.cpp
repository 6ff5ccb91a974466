// The program-wide mouse hook's side of the sliders and speakers: capture, drag, release.

#include <iterator>

#include "panel/window/control_table.h"
#include "panel/window/main_window.h"

namespace tonedeck {

namespace {

// Indexed by the SettingsPage value, so this order must follow the page enum, from kEq at 0 to
// kVirtual71 at 4.
constexpr std::u16string_view kPagePanels[5] = {u"EQPanel", u"D3Panel", u"EffectPanel", u"MicPanel",
                                                u"Virtual7p1Panel"};

}  // namespace

bool MainWindow::StartDrag(ControlId control) {
    // Without a device no drag begins: the warning shows, pending messages are handled, and
    // dragging_ stays unset, so HookMove ignores later movement.
    if (!ports_.actions.State().devicePresent) {
        Warn();
        ports_.host.ProcessPendingMessages();
        return false;
    }
    dragging_ = true;
    // The control's client position at the press; HookMove adds the mouse's screen displacement to
    // it.
    dragStart_ = {controls_[control].left, controls_[control].top};
    return true;
}

void MainWindow::HookPress(Point screen, Point client) {
    pressScreen_ = screen;
    const SettingsPage page = CurrentPage();
    const int pageIndex = static_cast<int>(page);
    // A page value outside the panel table ends the press here.
    if (pageIndex < 0 || pageIndex >= static_cast<int>(std::size(kPagePanels))) return;
    const ControlId panel = controls_.Get(kPagePanels[pageIndex]);
    const Point origin = controls_.ClientOrigin(panel);
    // ControlAt takes a point relative to the panel, so the client point is shifted by the panel's
    // origin.
    const Point inPanel{client.x - origin.x, client.y - origin.y};
    captured_ = controls_.ControlAt(panel, inPanel, true);
    if (!captured_) return;
    // Only knobs, bars and speakers move; a press on a button or the page's background starts no
    // drag, so it shows no no-device warning either.
    const TaggedControl* control = ControlForTag(controls_[*captured_].tag);
    if (!control || control->page != page) return;
    switch (control->kind) {
        case TagKind::Knob:
        case TagKind::Speaker:
            StartDrag(*captured_);
            break;
        // A bar does not set dragging_, so HookMove does not move it; the press goes to BarPressed
        // with the point inside the panel.
        case TagKind::Bar:
            if (!StateOf(*control, ports_.actions.State(), page).available) {
                Warn();
                ports_.host.ProcessPendingMessages();
            } else {
                ports_.actions.BarPressed(page, *captured_, inPanel);
            }
            break;
        default:
            break;
    }
}

void MainWindow::HookMove(Point screen) {
    if (!dragging_ || !captured_) return;
    // Example: a control at left 40, pressed at screen x 300 and now at 320, is moved to x 60; y
    // works the same way.
    ports_.actions.DragMoved(CurrentPage(), *captured_, dragStart_.x + (screen.x - pressScreen_.x),
                             dragStart_.y + (screen.y - pressScreen_.y));
}

void MainWindow::HookRelease() {
    // Both are cleared, so a later move without a new press moves nothing.
    dragging_ = false;
    captured_.reset();
}

}  // namespace tonedeck
