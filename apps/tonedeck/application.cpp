/*
 * Runs the program's hidden application window and its message loops. The window forwards
 * minimise, restore, close, focus and WM_COPYDATA to an ApplicationEvents handler. Every message
 * passes through Dispatch, which lets an optional filter see it first, then translates and
 * dispatches it. Run serves the main loop, HandleOneMessage serves modal loops and ProcessMessages
 * drains what is waiting. MessageCaption supplies the title for the program's error boxes.
 */
#include "apps/tonedeck/application.h"

#include "common/audio_config.h"
#include "platform/win32/message_pump.h"
#include "platform/win32/wide.h"
#include "platform/win32/win32_errors.h"
#include "platform/win32/win32_system_info.h"

namespace tonedeck {

void Application::Window::Create(ApplicationEvents& events) {
    // The handler is stored before the window exists because HandleMessage dereferences it for
    // messages that can arrive while the window is being created.
    events_ = &events;
    WindowSpec windowSpec;
    windowSpec.className = L"TApplication";
    // A zero-sized window: all it shows is its taskbar entry.
    windowSpec.style = WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX;
    const int x = GetSystemMetrics(SM_CXSCREEN) / 2;
    const int y = GetSystemMetrics(SM_CYSCREEN) / 2;
    // Left equals right and top equals bottom: a window of no size at the screen centre.
    windowSpec.bounds = {x, y, x, y};
    CreateHandle(windowSpec);
}

LRESULT Application::Window::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SYSCOMMAND:
            // The low four bits of a system command are used by the system, so they are masked off
            // before comparing.
            switch (wParam & 0xFFF0) {
                case SC_MINIMIZE:
                    events_->ApplicationMinimizeRequested();
                    return 0;
                case SC_CLOSE:
                    events_->ApplicationCloseRequested();
                    return 0;
            }
            break;
        case WM_SIZE:
            if (wParam == SIZE_RESTORED) events_->ApplicationRestored();
            break;
        case WM_SETFOCUS:
            events_->ApplicationFocused();
            return 0;
        case WM_CLOSE:
            events_->ApplicationCloseRequested();
            return 0;
        case WM_QUERYENDSESSION:
            // Never objects to the session ending.
            return TRUE;
        case WM_COPYDATA:
            return events_->ApplicationCopyData(lParam);
    }
    return DefaultHandling(message, wParam, lParam);
}

void Application::CreateWindowHandle(ApplicationEvents& events) { window_.Create(events); }

void Application::SetTitle(const std::u16string& title) {
    // The title is kept even before the window exists, so that MessageCaption can use it from the
    // start.
    title_ = title;
    if (Handle()) SetWindowTextW(Handle(), ToWide(title_).c_str());
}

void Application::SetIcons(HICON large, HICON small) {
    SendMessageW(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(large));
    SendMessageW(Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
}

void Application::Dispatch(const MSG& message) {
    if (filter_) {
        // An exception thrown by the filter is reported and does not stop the message from being
        // dispatched.
        try {
            filter_(message);
        } catch (...) {
            ShowError(CurrentExceptionText());
        }
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

int Application::Run() {
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) Dispatch(message);
    return 0;
}

bool Application::HandleOneMessage() {
    MSG message;
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0) {
        // Posts the quit message again with its code, so the outer Run loop also stops after the
        // modal loop leaves.
        PostQuitMessage(static_cast<int>(message.wParam));
        return false;
    }
    if (got < 0) return false;
    Dispatch(message);
    return true;
}

void Application::ProcessMessages() {
    PumpWaitingMessages([this](const MSG& message) { Dispatch(message); });
}

void Application::Terminate() { PostQuitMessage(0); }

std::u16string Application::MessageCaption() const {
    if (!title_.empty()) return title_;
    // Uses the program's file name without its extension, so "Panel.exe" gives "Panel"; a name
    // without a dot is kept whole.
    std::u16string name = SplitProgramPath(ModuleFilePath()).first;
    const auto dot = name.rfind(u'.');
    if (dot != std::u16string::npos) name.resize(dot);
    return name;
}

void Application::ShowError(const std::u16string& text) const {
    ShowErrorBox(nullptr, MessageCaption(), text);
}

}  // namespace tonedeck
