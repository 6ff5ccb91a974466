#pragma once
// Screen-reader access to a window that draws its controls itself: serves IAccessible for the
// client area (the controls as simple children 1..n) on WM_GETOBJECT and raises the change
// events. Lives on the window's thread.

// clang-format off
#include <windows.h>
// clang-format on

#include <cstddef>
#include <functional>
#include <vector>

#include "platform/win32/com_ref.h"
#include "ports/accessible_element.h"

namespace tonedeck {

class AccessibleClient;

class AccessibleWindow {
  public:
    // Screen readers asked for an element's default action (press it) or to move the keyboard
    // focus there. Run from the window's message loop, never inside the reader's call.
    struct Requests {
        std::function<void(std::size_t index)> press;
        std::function<void(std::size_t index)> focus;  // may be empty: focus requests fail
    };

    AccessibleWindow(HWND window, Requests requests);
    ~AccessibleWindow();  // detaches
    AccessibleWindow(const AccessibleWindow&) = delete;
    AccessibleWindow& operator=(const AccessibleWindow&) = delete;

    // The controls as they are now; readers are told what changed since the last call.
    void Update(std::vector<AccessibleElement> elements);

    // For the window procedure, first thing: true when the message was ours (WM_GETOBJECT for
    // the client area, or a reader's deferred request) and `result` is the answer.
    bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

    // Before the window goes (WM_DESTROY at the latest): readers still holding the object get
    // RPC_E_DISCONNECTED from then on. Idempotent.
    void Detach();

  private:
    ComScope com_;  // the apartment readers' calls arrive in, for as long as we serve
    HWND window_;
    Requests requests_;
    ComRef<AccessibleClient> client_;
};

}  // namespace tonedeck
