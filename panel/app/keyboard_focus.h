#pragma once
// The keyboard on the main window: which drawn control has the focus, and what a key does to
// it. Every key acts through the window's own mouse paths (a press, release and click on a
// button; a drag on a slider), so the warnings and the device traffic are the mouse's.

#include <optional>
#include <vector>

#include "panel/window/focus_order.h"
#include "panel/window/main_window.h"

namespace tonedeck {

enum class PanelKey { Tab, Space, Enter, Escape, Left, Right, Up, Down, PageUp, PageDown };

struct KeyModifiers {
    bool shift = false;
    bool ctrl = false;
    // The key is held and repeats: buttons and Esc act once per stroke, focus and sliders go on.
    bool repeat = false;
};

class KeyboardFocus {
  public:
    explicit KeyboardFocus(MainWindow& window) : window_(window) {}

    // True when the key was one of the panel's; the window should then be drawn again.
    bool KeyDown(PanelKey key, KeyModifiers modifiers);
    // A mouse press on `control`: the focus follows it to the control it presses, and the mark
    // hides until the keyboard is used again, as Windows does.
    void PointerPressed(std::optional<ControlId> control);

    // The control at `index` of the focus order (the order the readers are given).
    std::optional<ControlId> ReaderControlAt(std::size_t index) const;
    // A screen reader's requests on `control`: move the focus there, or also press it as Space
    // does. False when the control no longer shows or takes no focus.
    bool FocusOn(ControlId control);
    bool PressOn(ControlId control);

    // The focused control among those that show now. A focused control that no longer shows
    // (another page, another skin or language) hands the focus to the selected page tab.
    std::optional<FocusTarget> Focused();
    // The focused control while the keyboard is in use: what the focus mark surrounds.
    std::optional<FocusTarget> Marked();

  private:
    std::optional<FocusTarget> Settle(const std::vector<FocusTarget>& order);
    // Focuses `control` in `order`; null when it is not there or takes no focus.
    const FocusTarget* FocusIn(const std::vector<FocusTarget>& order, ControlId control);
    void MoveFocus(const std::vector<FocusTarget>& order, bool backward);
    void Click(ControlId control);
    void SwitchPage(const std::vector<FocusTarget>& order, bool backward);
    void MoveSlider(const FocusTarget& target, int top);

    MainWindow& window_;
    std::optional<ControlId> focused_;
    bool markShown_ = false;
};

}  // namespace tonedeck
