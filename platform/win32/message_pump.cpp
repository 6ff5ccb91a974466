/*
 * Drains the thread's queue without blocking and dispatches each message itself or through the
 * caller's function; a WM_QUIT is posted again so the owning loop still sees it.
 */
#include "platform/win32/message_pump.h"

namespace tonedeck {

bool PumpWaitingMessages(const std::function<void(const MSG&)>& dispatch) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(message.wParam));
            return false;
        }
        if (dispatch) {
            dispatch(message);
        } else {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    return true;
}

}  // namespace tonedeck
