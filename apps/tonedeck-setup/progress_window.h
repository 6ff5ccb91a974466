#pragma once
// TonedeckSetup /passive: a small window with the install's progress bar and a Cancel button
// that asks nothing. Cancel (or the close box) stops the sequence before its next step.

#include <windows.h>

#include <atomic>
#include <string>

#include "platform/win32/gdi_handles.h"
#include "platform/win32/window_base.h"
#include "ports/display_scale.h"
#include "setup/unattended_install.h"

namespace tonedeck {

class ProgressWindow : public WindowBase, public UnattendedProgress {
  public:
    ProgressWindow() = default;

    // Shows the window, its texts in the chosen language; false when it could not be made.
    bool Create(const std::u16string& title, const std::u16string& text,
                const std::u16string& cancelText);
    // The window's messages, until the worker has finished.
    void RunUntilFinished();

    // From the install worker.
    void Progress(int position) override;
    void Finished() override;
    bool CancelRequested() override { return cancelled_.load(); }

  private:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The parts and their font at the monitor's density.
    void Layout(const DisplayScale& scale);
    void Cancel();

    HWND label_ = nullptr;
    HWND bar_ = nullptr;
    HWND cancel_ = nullptr;
    UniqueFont font_;
    std::atomic<bool> cancelled_{false};
};

}  // namespace tonedeck
