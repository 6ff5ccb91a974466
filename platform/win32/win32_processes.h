/*
 * Declares the Win32 implementation of the Processes port.
 */
#pragma once
// Processes on CreateProcessW, the desktop shell, the process list, the thread's message queue
// and ExitWindowsEx.

#include "ports/processes.h"

namespace tonedeck {

// Each override maps one port operation onto the Win32 calls named above. Handles returned by
// Create and OpenRunning must each be passed to Close.
class Win32Processes : public Processes {
  public:
    ProcessHandle Create(const std::u16string& application, const std::u16string& commandLine,
                         uint32_t creationFlags) override;
    bool RunsElevated() override;
    bool StartAsShellUser(const std::u16string& program, const std::u16string& arguments,
                          const std::u16string& folder) override;
    WaitOutcome Wait(ProcessHandle process, uint32_t milliseconds) override;
    void Close(ProcessHandle process) override;
    void PumpPendingMessages() override;
    void BroadcastRegisteredMessage(const std::u16string& name, uint32_t timeoutMs) override;
    std::vector<ProcessHandle> OpenRunning(const std::u16string& program) override;
    bool RequestReboot() override;
};

}  // namespace tonedeck
