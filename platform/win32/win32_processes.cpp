/*
 * Implements the Processes port on Win32: starting programs, waiting on and closing process
 * handles, finding running copies of a program by image path, broadcasting a registered window
 * message, pumping the thread's queue and asking for a reboot. A process handle crosses the port
 * as a ProcessHandle made by ToPortHandle and is turned back by ToSystemHandle. Each handle that
 * Create or OpenRunning hands out stays open until the caller passes it to Close. Where a call's
 * failure is checked, it goes to RecordFailedCall or RecordIfFailed with the call's name and
 * arguments, and the method returns an empty, false or failed result.
 */
#include "platform/win32/win32_processes.h"

// clang-format off
#include <windows.h>
#include <tlhelp32.h>
// clang-format on

#include <vector>

#include "platform/win32/failed_calls.h"
#include "platform/win32/message_pump.h"
#include "platform/win32/shell_user_start.h"
#include "platform/win32/wide.h"
#include "platform/win32/win32_device_handles.h"

namespace tonedeck {

// Starts the program with the caller's creation flags and with handle inheritance on. On failure
// it records the application and command line and returns an empty handle.
ProcessHandle Win32Processes::Create(const std::u16string& application,
                                     const std::u16string& commandLine, uint32_t creationFlags) {
    // CreateProcessW may write into the command line.
    std::wstring line = ToWide(commandLine);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION created{};
    if (!CreateProcessW(ToWide(application).c_str(), line.data(), nullptr, nullptr, TRUE,
                        creationFlags, nullptr, nullptr, &startup, &created)) {
        RecordFailedCall("CreateProcessW", Quoted(application) + ", " + Quoted(commandLine),
                         GetLastError());
        return {};
    }
    // Only the process handle is handed out, so the primary thread's handle is closed at once;
    // keeping it would leave it open with nothing to close it.
    CloseHandle(created.hThread);
    return ToPortHandle<ProcessHandleTag>(created.hProcess);
}

bool Win32Processes::RunsElevated() { return ProcessIsElevated(); }

bool Win32Processes::StartAsShellUser(const std::u16string& program,
                                      const std::u16string& arguments,
                                      const std::u16string& folder) {
    // The namespace qualification reaches the free function; an unqualified name here would
    // resolve to this member and call it again.
    return tonedeck::StartAsShellUser(program, arguments, folder);
}

// The timeout goes to WaitForSingleObject unchanged, so 0 only polls and 0xFFFFFFFF (INFINITE)
// never times out. WAIT_ABANDONED and WAIT_FAILED both land in the default branch and count as
// failures.
WaitOutcome Win32Processes::Wait(ProcessHandle process, uint32_t milliseconds) {
    switch (WaitForSingleObject(ToSystemHandle(process), milliseconds)) {
        case WAIT_OBJECT_0:
            return WaitOutcome::kEnded;
        case WAIT_TIMEOUT:
            return WaitOutcome::kTimedOut;
        default:
            RecordFailedCall("WaitForSingleObject",
                             Hex(process.value()) + ", " + std::to_string(milliseconds) + " ms",
                             GetLastError());
            return WaitOutcome::kFailed;
    }
}

void Win32Processes::Close(ProcessHandle process) {
    if (process) CloseHandle(ToSystemHandle(process));
}

void Win32Processes::PumpPendingMessages() { PumpWaitingMessages(); }

void Win32Processes::BroadcastRegisteredMessage(const std::u16string& name, uint32_t timeoutMs) {
    // The same name yields the same message number in every process, so receivers that registered
    // the name recognise the broadcast.
    const UINT message = RegisterWindowMessageW(ToWide(name).c_str());
    if (message == 0) {
        RecordFailedCall("RegisterWindowMessageW", Quoted(name), GetLastError());
        return;
    }
    // A hung window is skipped rather than waited for; its answer, or none, is not a failure.
    DWORD_PTR answer = 0;
    SendMessageTimeoutW(HWND_BROADCAST, message, 0, 0, SMTO_ABORTIFHUNG, timeoutMs, &answer);
}

// The name is compared case-insensitively with the full image path, so a bare file name matches
// nothing. Handles to matching processes are returned open, each to be given to Close. Failing to
// open a process, or to read its image name, only skips that process.
std::vector<ProcessHandle> Win32Processes::OpenRunning(const std::u16string& program) {
    std::vector<ProcessHandle> found;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) {
        RecordFailedCall("CreateToolhelp32Snapshot", "", GetLastError());
        return found;
    }
    const std::wstring wanted = ToWide(program);
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof(entry);
    for (BOOL more = Process32FirstW(snapshot, &entry); more;
         more = Process32NextW(snapshot, &entry)) {
        if (entry.th32ProcessID == GetCurrentProcessId()) continue;
        // SYNCHRONIZE lets Wait be used on the handle, and limited query access is enough for
        // QueryFullProcessImageNameW.
        HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE,
                                     entry.th32ProcessID);
        if (!process) continue;  // another user's or a protected process: not ours to wait for
        // 32768 wide characters is the longest extended-length path, so no image name is cut
        // short.
        std::vector<wchar_t> image(32768);
        DWORD length = static_cast<DWORD>(image.size());
        if (QueryFullProcessImageNameW(process, 0, image.data(), &length) &&
            CompareStringOrdinal(image.data(), static_cast<int>(length), wanted.c_str(),
                                 static_cast<int>(wanted.size()), TRUE) == CSTR_EQUAL) {
            found.push_back(ToPortHandle<ProcessHandleTag>(process));
        } else {
            CloseHandle(process);
        }
    }
    CloseHandle(snapshot);
    return found;
}

// Enabling the shutdown privilege is attempted without checking its result, and ExitWindowsEx is
// called regardless. Only ExitWindowsEx decides the return value.
bool Win32Processes::RequestReboot() {
    HANDLE token = nullptr;
    if (OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token)) {
        TOKEN_PRIVILEGES privileges{};
        privileges.PrivilegeCount = 1;
        privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
        if (LookupPrivilegeValueW(nullptr, SE_SHUTDOWN_NAME, &privileges.Privileges[0].Luid)) {
            AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr);
        }
        CloseHandle(token);
    }
    const bool requested = ExitWindowsEx(EWX_REBOOT, 0) != FALSE;
    return RecordIfFailed(requested, !requested, "ExitWindowsEx", "EWX_REBOOT");
}

}  // namespace tonedeck
