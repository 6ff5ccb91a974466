/*
 * Runs a SetTimer timer on one window at a time.
 */
#include "platform/win32/window_timer.h"

#include <string>

#include "platform/win32/failed_calls.h"

namespace tonedeck {

void WindowTimer::Start(HWND window) {
    // Kills any timer still running on the previous window first.
    Stop();
    if (!SetTimer(window, id_, intervalMs_, nullptr)) {
        ThrowFailedCall("SetTimer", Hex(reinterpret_cast<uintptr_t>(window)) + ", id " +
                                        std::to_string(id_) + ", " + std::to_string(intervalMs_) +
                                        " ms");
    }
    // Set only after success, so a failed Start leaves the timer stopped.
    window_ = window;
}

void WindowTimer::Stop() {
    if (!window_) return;
    KillTimer(window_, id_);
    window_ = nullptr;
}

}  // namespace tonedeck
