/*
 * A small window for the passive install: a label, a progress bar and a Cancel button, laid out in
 * 96-dpi units and scaled to the monitor's density. The install worker calls Progress and
 * Finished, which only post messages. The bar therefore moves, and the window is destroyed, on the
 * window's own thread, and WM_DESTROY then ends RunUntilFinished's loop. Cancel sets an atomic
 * flag that the worker reads through CancelRequested, and greys the button. WM_DPICHANGED moves
 * the window to the suggested rectangle and lays it out again.
 */
#include "apps/tonedeck-setup/progress_window.h"

#include <commctrl.h>

#include "platform/win32/wide.h"
#include "platform/win32/window_dpi.h"

namespace tonedeck {

namespace {

constexpr wchar_t kClassName[] = L"TonedeckSetupProgress";
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME;
constexpr int kCancelId = 1;
// The window's parts in 96-dpi units.
constexpr int kClientWidth = 380;
constexpr int kClientHeight = 112;
constexpr int kMargin = 16;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;

// Places a child by its edges in units, so neighbours still meet at any density.
void Place(HWND control, const DisplayScale& scale, int left, int top, int width, int height) {
    // Both edges are scaled and then subtracted, rather than scaling the width itself, so rounding
    // cannot open gaps or overlaps between neighbours.
    const int x = scale.ToDevice(left);
    const int y = scale.ToDevice(top);
    MoveWindow(control, x, y, scale.ToDevice(left + width) - x, scale.ToDevice(top + height) - y,
               TRUE);
}

HWND Child(HWND parent, const wchar_t* className, const std::u16string& text, DWORD style,
           int id = 0) {
    // Children are created at zero size, and Layout places them once the scale is known. For a
    // child the menu parameter is its control id, so Cancel's WM_COMMAND carries kCancelId.
    return CreateWindowExW(0, className, ToWide(text).c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0,
                           0, 0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           GetModuleHandleW(nullptr), nullptr);
}

}  // namespace

bool ProgressWindow::Create(const std::u16string& title, const std::u16string& text,
                            const std::u16string& cancelText) {
    try {
        WindowSpec shape;
        shape.className = kClassName;
        shape.caption = ToWide(title);
        shape.style = kStyle;
        shape.exStyle = kExStyle;
        // A system colour index plus one is the Win32 form for a class background brush.
        shape.classBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        CreateHandle(shape);
    } catch (...) {
        return false;
    }
    label_ = Child(Handle(), WC_STATICW, text, SS_LEFT | SS_NOPREFIX);
    bar_ = Child(Handle(), PROGRESS_CLASSW, u"", PBS_SMOOTH);
    // An empty translated text falls back to "Cancel".
    cancel_ = Child(Handle(), WC_BUTTONW, cancelText.empty() ? u"Cancel" : cancelText,
                    WS_TABSTOP | BS_PUSHBUTTON, kCancelId);
    // A range of 0 to 100, so the positions the worker sends are percentages.
    SendMessageW(bar_, PBM_SETRANGE32, 0, 100);

    const DisplayScale scale(WindowDpi(Handle()));
    RECT frame{0, 0, scale.ToDevice(kClientWidth), scale.ToDevice(kClientHeight)};
    // Grows the wanted client size to the outer frame for this style, so the client itself is 380
    // x 112 units at this density. The window is then centred on the primary screen.
    AdjustWindowRectEx(&frame, kStyle, FALSE, kExStyle);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    SetWindowPos(Handle(), nullptr, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                 (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height, SWP_NOZORDER);
    Layout(scale);
    ShowWindow(Handle(), SW_SHOW);
    UpdateWindow(Handle());
    return true;
}

void ProgressWindow::Layout(const DisplayScale& scale) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
    LONG& fontHeight = metrics.lfMessageFont.lfHeight;
    // A negative lfHeight means character height and a positive one means cell height. The sign is
    // kept and only the size is scaled: -12 becomes -ToDevice(12).
    fontHeight = fontHeight < 0 ? -scale.ToDevice(-fontHeight) : scale.ToDevice(fontHeight);
    UniqueFont font(CreateFontIndirectW(&metrics.lfMessageFont));
    // The bar draws no text, so only the label and the button take the font.
    for (HWND control : {label_, cancel_}) {
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), TRUE);
    }
    // The controls hold the new font now: the old one may go.
    font_ = std::move(font);

    const int inner = kClientWidth - 2 * kMargin;
    // The label starts at 16,16 units and is 380-2*16 = 348 units wide, like the bar below it.
    Place(label_, scale, kMargin, kMargin, inner, 18);
    Place(bar_, scale, kMargin, 40, inner, 20);
    // Cancel sits in the bottom-right corner: left 380-16-75 = 289, top 112-10-25 = 77 units.
    Place(cancel_, scale, kClientWidth - kMargin - kButtonWidth, kClientHeight - 10 - kButtonHeight,
          kButtonWidth, kButtonHeight);
}

void ProgressWindow::RunUntilFinished() {
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // IsDialogMessageW gives the button its Tab, Enter and Space keyboard handling.
        if (Handle() && IsDialogMessageW(Handle(), &message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void ProgressWindow::Progress(int position) {
    // Posting instead of sending means the worker never waits for the window thread. The position
    // travels in wParam.
    PostMessageW(Handle(), kWmSetupProgress, static_cast<WPARAM>(position), 0);
}

void ProgressWindow::Finished() { PostMessageW(Handle(), kWmSetupFinished, 0, 0); }

void ProgressWindow::Cancel() {
    cancelled_.store(true);
    EnableWindow(cancel_, FALSE);
}

LRESULT ProgressWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case kWmSetupProgress:
            SendMessageW(bar_, PBM_SETPOS, wParam, 0);
            return 0;
        case kWmSetupFinished:
            // The destroy leads to WM_DESTROY, whose PostQuitMessage ends RunUntilFinished.
            DestroyHandle();
            return 0;
        case WM_COMMAND:
            // Only the flag is set here. The window stays until the worker posts Finished.
            if (LOWORD(wParam) == kCancelId) Cancel();
            return 0;
        case WM_CLOSE:  // the sequence ends at its next step, then the window
            Cancel();
            return 0;
        case WM_DPICHANGED: {
            const RECT& suggested = *reinterpret_cast<const RECT*>(lParam);
            SetWindowPos(Handle(), nullptr, suggested.left, suggested.top,
                         suggested.right - suggested.left, suggested.bottom - suggested.top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            // For this message the new dpi is in HIWORD(wParam), and the X and Y values are equal.
            Layout(DisplayScale(HIWORD(wParam)));
            return 0;
        }
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefaultHandling(message, wParam, lParam);
    }
}

}  // namespace tonedeck
