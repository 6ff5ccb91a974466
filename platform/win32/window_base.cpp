/*
 * Gives each window object its own Win32 window and routes that window's messages to the object.
 * CreateHandle registers the class on first use and passes the object as the creation parameter.
 * The window procedure stores that pointer in the window's user data on WM_NCCREATE and then
 * forwards every message to HandleMessage. When a handler throws, the exception becomes a report
 * and the message gets default handling. On WM_NCDESTROY the link is cut from both sides.
 */
#include "platform/win32/window_base.h"

#include "platform/win32/failed_calls.h"
#include "platform/win32/wide.h"
#include "platform/win32/win32_errors.h"

namespace tonedeck {

namespace {

void RegisterClassOnce(const WindowSpec& windowSpec, WNDPROC procedure) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof(existing);
    // If this module already registered the class name, that registration stays as it is, with its
    // procedure, style, icon and brush, and the spec's class fields are ignored.
    if (GetClassInfoExW(instance, windowSpec.className, &existing)) return;

    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = windowSpec.classStyle;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = windowSpec.classIcon;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = windowSpec.classBackground;
    windowClass.lpszClassName = windowSpec.className;
    if (!RegisterClassExW(&windowClass)) {
        ThrowFailedCall("RegisterClassExW", Quoted(FromWide(windowSpec.className)));
    }
}

}  // namespace

WindowBase::~WindowBase() {
    // A null handle means the window was never made or WM_NCDESTROY has already cleared it, so
    // there is nothing to destroy.
    if (!handle_) return;
    // The derived object is gone: the last messages get default handling.
    SetWindowLongPtrW(handle_, GWLP_USERDATA, 0);
    DestroyWindow(handle_);
}

void WindowBase::CreateHandle(const WindowSpec& windowSpec) {
    RegisterClassOnce(windowSpec, &WindowBase::WindowProcedure);
    const RECT& r = windowSpec.bounds;
    // handle_ is not assigned here: WindowProcedure sets it from lpCreateParams on WM_NCCREATE,
    // before CreateWindowExW returns.
    HWND window =
        CreateWindowExW(windowSpec.exStyle, windowSpec.className, windowSpec.caption.c_str(),
                        windowSpec.style, r.left, r.top, r.right - r.left, r.bottom - r.top,
                        windowSpec.owner, nullptr, GetModuleHandleW(nullptr), this);
    if (!window) {
        ThrowFailedCall("CreateWindowExW", Quoted(FromWide(windowSpec.className)) + ", style " +
                                               Hex(windowSpec.style) + ", ex style " +
                                               Hex(windowSpec.exStyle) + ", owner " +
                                               Hex(reinterpret_cast<uintptr_t>(windowSpec.owner)));
    }
}

void WindowBase::DestroyHandle() {
    // handle_ is not reset here; that happens when WM_NCDESTROY passes through WindowProcedure.
    if (handle_) DestroyWindow(handle_);
}

LRESULT WindowBase::DefaultHandling(UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(handle_, message, wParam, lParam);
}

void WindowBase::ReportException(const std::u16string& text) noexcept {
    ShowErrorBox(handle_, u"", text);
}

LRESULT CALLBACK WindowBase::WindowProcedure(HWND window, UINT message, WPARAM wParam,
                                             LPARAM lParam) {
    // Messages sent before WM_NCCREATE find no user data and fall through to DefWindowProcW below.
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        auto* self = static_cast<WindowBase*>(create->lpCreateParams);
        self->handle_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<WindowBase*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self) return DefWindowProcW(window, message, wParam, lParam);

    LRESULT result = 0;
    try {
        result = self->HandleMessage(message, wParam, lParam);
    } catch (...) {
        // The exception must not cross back into the system's message dispatch, so it is reported
        // and the message is given its default result.
        self->ReportException(CurrentExceptionText());
        result = DefWindowProcW(window, message, wParam, lParam);
    }
    // WM_NCDESTROY is the window's last message; after it, handle_ is null, so the destructor
    // skips DestroyWindow.
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        self->handle_ = nullptr;
    }
    return result;
}

}  // namespace tonedeck
