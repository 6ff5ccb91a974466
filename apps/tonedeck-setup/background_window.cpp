/*
 * A borderless popup covering the placement rectangle that paints a stretched bitmap, or a plain
 * colour while it has none. LoadImage replaces the bitmap and invalidates the window, so the next
 * WM_PAINT redraws it. ShowWizard forwards to the callback set by OnShowWizard. Destroying the
 * window posts the quit message that ends the message loop.
 */
#include "apps/tonedeck-setup/background_window.h"

#include "platform/win32/wide.h"
#include "platform/win32/win32_errors.h"
#include "setup/setup_error.h"

namespace tonedeck {

namespace {
// Shown until the configured picture arrives, and when it cannot be loaded.
constexpr COLORREF kPlainColor = RGB(0x1E, 0x24, 0x2E);
}  // namespace

// The handle is destroyed in the body, which runs before picture_ is released.
BackgroundWindow::~BackgroundWindow() { DestroyHandle(); }

void BackgroundWindow::Create(const BackgroundPlacement& placement) {
    WindowSpec windowSpec;
    windowSpec.className = L"TBackgroundForm";
    windowSpec.style = WS_POPUP | WS_CLIPCHILDREN;
    // Bounds are edges, so the width and height are added to the origin. A placement at left 0
    // with width 800 gives right 800.
    windowSpec.bounds = {placement.left, placement.top, placement.left + placement.width,
                         placement.top + placement.height};
    CreateHandle(windowSpec);
}

void BackgroundWindow::Show() {
    ShowWindow(Handle(), SW_SHOW);
    UpdateWindow(Handle());
}

void BackgroundWindow::LoadImage(const std::u16string& imagePath) {
    HBITMAP picture =
        static_cast<HBITMAP>(::LoadImageW(nullptr, ToWide(imagePath).c_str(), IMAGE_BITMAP, 0, 0,
                                          LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    // On failure the previous picture stays in place and the caller gets a SetupError.
    if (!picture) throw SetupError(u"Cannot load the picture \"" + imagePath + u"\".");
    picture_.reset(picture);
    InvalidateRect(Handle(), nullptr, TRUE);
}

void BackgroundWindow::ShowWizard() {
    // Does nothing until OnShowWizard has set a callback.
    if (showWizard_) showWizard_();
}

void BackgroundWindow::ShowError(const std::u16string& text) { ShowErrorBox(Handle(), u"", text); }

void BackgroundWindow::Paint() {
    PaintCycle paint(Handle());
    const HDC dc = paint.dc();
    RECT client;
    GetClientRect(Handle(), &client);
    BITMAP info{};
    // GetObjectW reads the bitmap's own size, and StretchBlt scales the whole bitmap to the client
    // area. The brush origin is reset after choosing HALFTONE, as that mode needs.
    if (picture_ && GetObjectW(picture_.get(), sizeof(info), &info)) {
        MemoryDC memory(dc);
        Selection selected(memory.get(), picture_.get());
        SetStretchBltMode(dc, HALFTONE);
        SetBrushOrgEx(dc, 0, 0, nullptr);
        StretchBlt(dc, 0, 0, client.right, client.bottom, memory.get(), 0, 0, info.bmWidth,
                   info.bmHeight, SRCCOPY);
    } else {
        const UniqueBrush plain(CreateSolidBrush(kPlainColor));
        FillRect(dc, &client, plain.get());
    }
}

LRESULT BackgroundWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ERASEBKGND:
            // Claiming the erase keeps the client from being cleared before Paint covers it all.
            return 1;
        case WM_PAINT:
            Paint();
            return 0;
        case WM_DESTROY:
            // This window's end is what stops the application's message loop.
            PostQuitMessage(0);
            return 0;
    }
    return DefaultHandling(message, wParam, lParam);
}

}  // namespace tonedeck
