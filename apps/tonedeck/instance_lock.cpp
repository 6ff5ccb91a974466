/*
 * Win32 side of the single-instance check: a named mutex decides which copy runs, and a top-level
 * TApplication-class window titled like the panel is the copy that gets restored and raised.
 */
#include "apps/tonedeck/instance_lock.h"

#include <windows.h>

#include "platform/win32/wide.h"

namespace tonedeck {

LockOutcome CreateInstanceLock(const std::u16string& name) {
    // One call both tests and makes the lock, so two copies started together cannot both win.
    HANDLE mutex = CreateMutexW(nullptr, FALSE, ToWide(name).c_str());
    // Read at once: for a mutex that already exists CreateMutexW still returns a handle and sets
    // ERROR_ALREADY_EXISTS.
    const DWORD error = GetLastError();
    if (!mutex)
        return error == ERROR_ACCESS_DENIED ? LockOutcome::AccessDenied : LockOutcome::Failed;
    if (error == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex);
        return LockOutcome::AlreadyExists;
    }
    return LockOutcome::Created;
}

HWND RunningInstanceWindow(const std::u16string& title) {
    return FindWindowW(L"TApplication", ToWide(title).c_str());
}

bool RunningInstanceFound(const std::u16string& title) {
    return RunningInstanceWindow(title) != nullptr;
}

void ActivateRunningInstance(const std::u16string& title) {
    HWND running = RunningInstanceWindow(title);
    if (!running) return;
    if (IsIconic(running)) ShowWindow(running, SW_RESTORE);
    BringWindowToTop(running);
    SetForegroundWindow(running);
}

}  // namespace tonedeck
