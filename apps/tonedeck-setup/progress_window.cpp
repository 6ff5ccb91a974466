#include "apps/tonedeck-setup/progress_window.h"

#include <commctrl.h>

#include "platform/win32/wide.h"
#include "platform/win32/window_dpi.h"

namespace tonedeck {

namespace {

constexpr wchar_t kClassName[] = L"TonedeckSetupProgress";
constexpr int kCancelId = 1;
// The window's parts at 96 dpi.
constexpr int kClientWidth = 380;
constexpr int kClientHeight = 112;
constexpr int kMargin = 16;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;

}  // namespace

ProgressWindow::~ProgressWindow() {
    if (window_) DestroyWindow(window_);
}

bool ProgressWindow::Create(const std::u16string& title, const std::u16string& text,
                            const std::u16string& cancelText) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = &ProgressWindow::Procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kClassName;
    RegisterClassExW(&windowClass);
    window_ = CreateWindowExW(WS_EX_DLGMODALFRAME, kClassName, ToWide(title).c_str(),
                              WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 0, 0, nullptr, nullptr,
                              instance, this);
    if (!window_) return false;

    const int dpi = WindowDpi(window_);
    const auto scaled = [dpi](int pixels) { return MulDiv(pixels, dpi, 96); };
    RECT frame{0, 0, scaled(kClientWidth), scaled(kClientHeight)};
    AdjustWindowRectEx(&frame, WS_POPUP | WS_CAPTION | WS_SYSMENU, FALSE, WS_EX_DLGMODALFRAME);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    SetWindowPos(window_, nullptr, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                 (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height, SWP_NOZORDER);

    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
    metrics.lfMessageFont.lfHeight = MulDiv(metrics.lfMessageFont.lfHeight, dpi, 96);
    font_.reset(CreateFontIndirectW(&metrics.lfMessageFont));

    const int inner = scaled(kClientWidth - 2 * kMargin);
    const HWND label = CreateWindowExW(
        0, WC_STATICW, ToWide(text).c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX,
        scaled(kMargin), scaled(kMargin), inner, scaled(18), window_, nullptr, instance, nullptr);
    bar_ = CreateWindowExW(0, PROGRESS_CLASSW, nullptr, WS_CHILD | WS_VISIBLE | PBS_SMOOTH,
                           scaled(kMargin), scaled(40), inner, scaled(20), window_, nullptr,
                           instance, nullptr);
    cancel_ = CreateWindowExW(
        0, WC_BUTTONW, ToWide(cancelText.empty() ? u"Cancel" : cancelText).c_str(),
        WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
        scaled(kClientWidth - kMargin - kButtonWidth), scaled(kClientHeight - 10 - kButtonHeight),
        scaled(kButtonWidth), scaled(kButtonHeight), window_,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(kCancelId)), instance, nullptr);
    for (HWND control : {label, cancel_}) {
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
    }
    SendMessageW(bar_, PBM_SETRANGE32, 0, 100);
    ShowWindow(window_, SW_SHOW);
    UpdateWindow(window_);
    return true;
}

void ProgressWindow::RunUntilFinished() {
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (IsDialogMessageW(window_, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void ProgressWindow::Progress(int position) {
    PostMessageW(window_, kWmSetupProgress, static_cast<WPARAM>(position), 0);
}

void ProgressWindow::Finished() { PostMessageW(window_, kWmSetupFinished, 0, 0); }

void ProgressWindow::Cancel() {
    cancelled_.store(true);
    EnableWindow(cancel_, FALSE);
}

LRESULT CALLBACK ProgressWindow::Procedure(HWND window, UINT message, WPARAM wParam,
                                           LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<ProgressWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self) return DefWindowProcW(window, message, wParam, lParam);
    return self->Handle(window, message, wParam, lParam);
}

LRESULT ProgressWindow::Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case kWmSetupProgress:
            SendMessageW(bar_, PBM_SETPOS, wParam, 0);
            return 0;
        case kWmSetupFinished:
            DestroyWindow(window);
            return 0;
        case WM_COMMAND:
            if (LOWORD(wParam) == kCancelId) Cancel();
            return 0;
        case WM_CLOSE:  // the sequence ends at its next step, then the window
            Cancel();
            return 0;
        case WM_DESTROY:
            window_ = nullptr;
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace tonedeck
