/*
 * Shows a modal about box drawn from a control model. Create makes the popup window once.
 * ShowModal sizes the box from the model's first control at the owner's DPI and centres it over
 * the owner. It then disables the owner and the application window and pumps messages one at a
 * time until WM_CLOSE or Escape clears showing_. The model pointer is held only while the box
 * shows; at other times Paint just fills the window with the button-face colour.
 */
#include "apps/tonedeck/about_form.h"

#include "platform/win32/gdi_handles.h"
#include "platform/win32/modal_scope.h"
#include "platform/win32/wide.h"
#include "platform/win32/window_dpi.h"
#include "ports/display_scale.h"

namespace tonedeck {

namespace {

constexpr DWORD kAboutStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kAboutExStyle = WS_EX_DLGMODALFRAME;

// Turns a client size into the outer size for this style, adding caption and frame, so the drawn
// area comes out exactly the size the model asks for.
SIZE OuterSize(int clientWidth, int clientHeight) {
    RECT r{0, 0, clientWidth, clientHeight};
    AdjustWindowRectEx(&r, kAboutStyle, FALSE, kAboutExStyle);
    return {r.right - r.left, r.bottom - r.top};
}

}  // namespace

void TAboutForm::Create(HWND owner) {
    WindowSpec windowSpec;
    windowSpec.className = L"TAboutForm";
    windowSpec.style = kAboutStyle;
    windowSpec.exStyle = kAboutExStyle;
    windowSpec.owner = owner;
    CreateHandle(windowSpec);
}

void TAboutForm::ShowModal(HWND owner, const std::u16string& title, const ControlModel& model) {
    model_ = &model;
    // Element 0 is the form itself; its width and height are model units, so they are scaled to
    // device pixels before use.
    const Control& form = model[0];
    SetWindowTextW(Handle(), ToWide(title).c_str());
    // Shown at its owner's density, as the owner is.
    const DisplayScale scale(WindowDpi(owner));
    const SIZE size = OuterSize(scale.ToDevice(form.width), scale.ToDevice(form.height));
    RECT ownerBounds;
    GetWindowRect(owner, &ownerBounds);
    // Centres on the owner: an owner spanning 100..900 and a 400-pixel box give x = 100 + (800 -
    // 400) / 2 = 300; a box wider than its owner starts left of it.
    const int x = ownerBounds.left + ((ownerBounds.right - ownerBounds.left) - size.cx) / 2;
    const int y = ownerBounds.top + ((ownerBounds.bottom - ownerBounds.top) - size.cy) / 2;
    SetWindowPos(Handle(), HWND_TOP, x, y, size.cx, size.cy, SWP_NOACTIVATE);

    // Every other window of the program waits while the dialog shows.
    HWND app = application_.Handle();
    // EnableWindow returns nonzero when the window was already disabled, so only windows this call
    // disabled are enabled again afterwards.
    const bool ownerWasEnabled = !EnableWindow(owner, FALSE);
    // A null application handle is skipped and never counts as disabled.
    const bool appWasEnabled = app && !EnableWindow(app, FALSE);
    const ModalScope modal;
    showing_ = true;
    ShowWindow(Handle(), SW_SHOW);
    SetForegroundWindow(Handle());
    SetFocus(Handle());
    InvalidateRect(Handle(), nullptr, FALSE);
    // The loop also ends when HandleOneMessage meets the quit message, which it leaves queued for
    // the outer loop.
    while (showing_ && application_.HandleOneMessage()) {
    }
    // The owners are enabled again before the box hides, so activation can go back to them rather
    // than to another program.
    if (appWasEnabled) EnableWindow(app, TRUE);
    if (ownerWasEnabled) EnableWindow(owner, TRUE);
    ShowWindow(Handle(), SW_HIDE);
    showing_ = false;
    SetForegroundWindow(owner);
    // Clearing the model makes later paints fall back to the plain fill.
    model_ = nullptr;
}

// Only lowers the flag; ShowModal's loop sees it after the current message has been handled.
void TAboutForm::EndModal() { showing_ = false; }

LRESULT TAboutForm::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CLOSE:
            EndModal();
            return 0;
        case WM_KEYDOWN:
            if (wParam == VK_ESCAPE) {
                EndModal();
                return 0;
            }
            break;
        case WM_ERASEBKGND:
            // Paint covers the whole window, so the background erase is skipped to avoid flicker.
            return 1;
        case WM_PAINT:
            Paint();
            return 0;
    }
    return DefaultHandling(message, wParam, lParam);
}

void TAboutForm::ReportException(const std::u16string& text) noexcept {
    application_.ShowError(text);
}

void TAboutForm::Paint() {
    if (model_) {
        PaintWindowBuffered(Handle(), painter_, *model_);
        return;
    }
    PaintCycle paint(Handle());
    FillRect(paint.dc(), &paint.area(), GetSysColorBrush(COLOR_BTNFACE));
}

}  // namespace tonedeck
