#include "platform/win32/win32_foreground_watch.h"

#include <vector>

#include "platform/win32/failed_calls.h"
#include "platform/win32/handle.h"
#include "platform/win32/wide.h"

namespace tonedeck {

namespace {

Win32ForegroundWatch* watching = nullptr;

}  // namespace

std::u16string WindowProgramPath(HWND window) {
    DWORD processId = 0;
    if (!window || !GetWindowThreadProcessId(window, &processId) || !processId) return {};
    // The limited right is granted for most processes of the same user, elevated ones included.
    // Not recorded: a system process in front is refused at every switch to it, and would
    // flood the log.
    UniqueHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    if (!process.Valid()) return {};
    std::vector<wchar_t> path(32768);
    DWORD size = static_cast<DWORD>(path.size());
    if (!QueryFullProcessImageNameW(process.Get(), 0, path.data(), &size)) return {};
    return FromWide(std::wstring(path.data(), size));
}

namespace {

HWINEVENTHOOK HookOtherPrograms(DWORD event, WINEVENTPROC callback) {
    // The panel's own windows (its tray menu, its dialogs) leave the foreground as it was.
    HWINEVENTHOOK hook = SetWinEventHook(event, event, nullptr, callback, 0, 0,
                                         WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS);
    return RecordIfFailed(hook, !hook, "SetWinEventHook",
                          Hex(event) +
                              ", all processes, WINEVENT_OUTOFCONTEXT | "
                              "WINEVENT_SKIPOWNPROCESS");
}

}  // namespace

bool Win32ForegroundWatch::Start(Changed changed) {
    if (foregroundHook_) return true;
    if (watching) return false;
    changed_ = std::move(changed);
    foregroundHook_ = HookOtherPrograms(EVENT_SYSTEM_FOREGROUND, &Win32ForegroundWatch::OnEvent);
    if (!foregroundHook_) return false;
    // Without it the foreground events alone still do.
    focusHook_ = HookOtherPrograms(EVENT_OBJECT_FOCUS, &Win32ForegroundWatch::OnEvent);
    watching = this;
    // A linked program that is in front already raises no event until the user leaves it and
    // comes back: it is told now, as an event would tell it.
    HWND front = GetForegroundWindow();
    DWORD frontProcess = 0;
    if (front && GetWindowThreadProcessId(front, &frontProcess) &&
        frontProcess != GetCurrentProcessId()) {
        changed_(WindowProgramPath(front));
    }
    return true;
}

void Win32ForegroundWatch::Stop() {
    if (!foregroundHook_) return;
    UnhookWinEvent(foregroundHook_);
    if (focusHook_) UnhookWinEvent(focusHook_);
    foregroundHook_ = focusHook_ = nullptr;
    watching = nullptr;
    changed_ = nullptr;
}

void CALLBACK Win32ForegroundWatch::OnEvent(HWINEVENTHOOK hook, DWORD event, HWND window,
                                            LONG object, LONG child, DWORD, DWORD) {
    if (!watching || !hook || (hook != watching->foregroundHook_ && hook != watching->focusHook_)) {
        return;
    }
    if (event == EVENT_SYSTEM_FOREGROUND && (object != OBJID_WINDOW || child != CHILDID_SELF)) {
        return;
    }
    if (!window) return;
    // No exception may cross into Windows' callback.
    try {
        watching->changed_(WindowProgramPath(window));
    } catch (...) {
    }
}

}  // namespace tonedeck
