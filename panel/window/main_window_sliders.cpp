// The program-wide mouse hook's side of the sliders and speakers: capture, drag, release.

#include "panel/window/button_tags.h"
#include "panel/window/main_window.h"

namespace tonedeck {

namespace {

constexpr std::u16string_view kPagePanels[5] = {u"EQPanel", u"D3Panel", u"EffectPanel", u"MicPanel",
                                                u"Virtual7p1Panel"};

// Only the speakers move on the virtual 7.1 page: a press on a rotation button or the page's
// background starts no drag, so it shows no no-device warning either.
bool SpeakerTag(int tag) { return tag >= tags::kSpeakerFirst && tag <= tags::kSpeakerLast; }

}  // namespace

bool MainWindow::StartDrag(ControlId control) {
    if (!ports_.actions.State().devicePresent) {
        Warn();
        ports_.host.ProcessPendingMessages();
        return false;
    }
    dragging_ = true;
    dragStart_ = {controls_[control].left, controls_[control].top};
    return true;
}

void MainWindow::HookPress(Point screen, Point client) {
    pressScreen_ = screen;
    const int page = CurrentPage();
    if (page < 0 || page > 4) return;
    const ControlId panel = controls_.Get(kPagePanels[page]);
    const Point origin = controls_.ClientOrigin(panel);
    const Point inPanel{client.x - origin.x, client.y - origin.y};
    captured_ = controls_.ControlAt(panel, inPanel, true);
    if (!captured_) return;
    const Control& control = controls_[*captured_];
    const int tag = control.tag;
    switch (page) {
        case 0:
        case 3: {
            const bool knob = page == 0
                                  ? (tag >= tags::kEqKnobFirst && tag < tags::kEqKnobFirst + 5)
                                  : tag == tags::kMicKnob;
            const bool bar = page == 0 ? (tag >= tags::kEqBarFirst && tag < tags::kEqBarFirst + 5)
                                       : tag == tags::kMicBar;
            if (knob) {
                StartDrag(*captured_);
            } else if (bar) {
                if (!ports_.actions.State().devicePresent) {
                    Warn();
                    ports_.host.ProcessPendingMessages();
                } else {
                    ports_.actions.BarPressed(page, *captured_, inPanel);
                }
            }
            break;
        }
        case 1:
            if (tag >= tags::k3DKnobFirst && tag < tags::k3DKnobFirst + 4) StartDrag(*captured_);
            break;
        case 4:
            if (SpeakerTag(tag)) StartDrag(*captured_);
            break;
        default:
            break;
    }
}

void MainWindow::HookMove(Point screen) {
    if (!dragging_ || !captured_) return;
    ports_.actions.DragMoved(CurrentPage(), *captured_, dragStart_.x + (screen.x - pressScreen_.x),
                             dragStart_.y + (screen.y - pressScreen_.y));
}

void MainWindow::HookRelease() {
    dragging_ = false;
    captured_.reset();
}

}  // namespace tonedeck
