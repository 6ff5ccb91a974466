#pragma once
// The foreground through Windows' event hooks, delivered out of context to the thread that starts
// the watch, so nothing runs inside other programs and nothing polls: EVENT_SYSTEM_FOREGROUND,
// and the keyboard focus moving into another program's window, which also tells a change of
// program where the foreground event does not come (Wine raises none).

#include <windows.h>

#include "ports/foreground_watch.h"

namespace tonedeck {

class Win32ForegroundWatch : public ForegroundWatch {
  public:
    Win32ForegroundWatch() = default;
    Win32ForegroundWatch(const Win32ForegroundWatch&) = delete;
    Win32ForegroundWatch& operator=(const Win32ForegroundWatch&) = delete;
    ~Win32ForegroundWatch() override { Stop(); }

    // One watch per process: the hook's callback carries no pointer of its own.
    bool Start(Changed changed) override;
    void Stop() override;

  private:
    static void CALLBACK OnEvent(HWINEVENTHOOK hook, DWORD event, HWND window, LONG object,
                                 LONG child, DWORD thread, DWORD time);

    HWINEVENTHOOK foregroundHook_ = nullptr;
    HWINEVENTHOOK focusHook_ = nullptr;
    Changed changed_;
};

// The full path of the program that owns `window`; empty when Windows does not tell it.
std::u16string WindowProgramPath(HWND window);

}  // namespace tonedeck
