#pragma once
// Starting programs (as this process or as the signed-in user), waiting for them, the thread's
// message pump, the exit-message broadcast and the reboot request.

#include <cstdint>
#include <string>
#include <vector>

#include "ports/device_handle.h"
#include "ports/port_handle.h"

namespace tonedeck {

using ProcessHandle = OpaqueHandle<struct ProcessHandleTag>;

inline constexpr uint32_t kHighPriorityClass = 0x80;
inline constexpr uint32_t kWaitForever = 0xFFFFFFFF;

enum class WaitOutcome { kEnded, kTimedOut, kFailed };

class Processes {
  public:
    virtual ~Processes() = default;
    // CreateProcessW with `application` as the program to run (not searched for), the command
    // line, handle inheritance on, `creationFlags`, the caller's environment and folder and an
    // empty start-up record. The thread handle is closed at once. None on failure.
    virtual ProcessHandle Create(const std::u16string& application,
                                 const std::u16string& commandLine, uint32_t creationFlags) = 0;
    // Whether this process runs with an elevated token (an administrator's full rights).
    virtual bool RunsElevated() = 0;
    // Has the desktop shell of this session start `program` with `arguments` in `folder`, so
    // that it runs as the signed-in user with the shell's own rights, never with this process's.
    // False when no shell takes the request (none runs here, or it is another user's).
    virtual bool StartAsShellUser(const std::u16string& program, const std::u16string& arguments,
                                  const std::u16string& folder) = 0;
    // WaitForSingleObject; kWaitForever waits without a limit.
    virtual WaitOutcome Wait(ProcessHandle process, uint32_t milliseconds) = 0;
    virtual void Close(ProcessHandle process) = 0;
    // Takes and dispatches every pending message of the calling thread.
    virtual void PumpPendingMessages() = 0;
    // RegisterWindowMessageW(name), then SendMessageTimeoutW to every top-level window with
    // wParam 0, lParam 0 and the time-out per window; a hung window is not waited for.
    virtual void BroadcastRegisteredMessage(const std::u16string& name, uint32_t timeoutMs) = 0;
    // Every other running process whose program file is `program` (the same path, letter case
    // aside), opened to be waited for; none when there is none or they cannot be listed.
    virtual std::vector<ProcessHandle> OpenRunning(const std::u16string& program) = 0;
    // Enables the shutdown privilege where the token allows it and asks for a reboot
    // (ExitWindowsEx with EWX_REBOOT, reason 0). False when the request was refused.
    virtual bool RequestReboot() = 0;
};

// A process handle.
using OwnedProcess = PortHandle<Processes, ProcessHandle, &Processes::Close>;

}  // namespace tonedeck
