/*
 * Implements the SystemInfo port: the OS version as the program is told it, WoW64 detection and
 * file-system redirection, well-known folder paths, environment variables, debug-output tracing
 * and the screen's DPI. The WoW64 functions are looked up in kernel32 at run time, and a lookup
 * that finds nothing gives nullopt. DisableFsRedirection fills previousState, which is later given
 * to RevertFsRedirection. ModuleFilePath, declared free of the class, returns the running
 * program's path.
 */
#include "platform/win32/win32_system_info.h"

#include <shlobj.h>
#include <windows.h>

#include <vector>

#include "platform/win32/failed_calls.h"
#include "platform/win32/function_lookup.h"
#include "platform/win32/wide.h"

namespace tonedeck {

// recordSize chooses the structure version GetVersionExW fills; anything larger than
// OSVERSIONINFOEXW is refused before the call.
std::optional<OsVersionRecord> Win32SystemInfo::QueryVersion(uint32_t recordSize) {
    OSVERSIONINFOEXW info{};
    if (recordSize > sizeof(info)) return std::nullopt;
    info.dwOSVersionInfoSize = recordSize;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    // The classification needs what the program is told, manifest and compatibility mode included.
    if (!GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&info))) {
        RecordFailedCall("GetVersionExW", std::to_string(recordSize) + " bytes", GetLastError());
        return std::nullopt;
    }
#pragma GCC diagnostic pop
    OsVersionRecord record;
    record.platformId = info.dwPlatformId;
    record.majorVersion = info.dwMajorVersion;
    record.minorVersion = info.dwMinorVersion;
    record.buildNumber = info.dwBuildNumber;
    // The service pack field exists only in the extended record, so a smaller recordSize leaves it
    // at the record's default.
    if (recordSize == sizeof(OSVERSIONINFOEXW)) record.servicePackMajor = info.wServicePackMajor;
    return record;
}

std::optional<bool> Win32SystemInfo::IsWow64() {
    using IsWow64ProcessFn = BOOL(WINAPI*)(HANDLE, PBOOL);
    // Absent function gives nullopt; a failed call is recorded and reported as not WoW64.
    auto isWow64Process = LookupSystemFunction<IsWow64ProcessFn>(L"kernel32", "IsWow64Process");
    if (!isWow64Process) return std::nullopt;
    BOOL wow64 = FALSE;
    if (!isWow64Process(GetCurrentProcess(), &wow64)) {
        RecordFailedCall("IsWow64Process", "current process", GetLastError());
        return false;
    }
    return wow64 != FALSE;
}

std::u16string Win32SystemInfo::KnownFolderPath(KnownFolder folder, bool create) {
    // Any folder other than ProgramFiles and System maps to the 32-bit system folder.
    int csidl = folder == KnownFolder::ProgramFiles ? CSIDL_PROGRAM_FILES
                : folder == KnownFolder::System     ? CSIDL_SYSTEM
                                                    : CSIDL_SYSTEMX86;
    if (create) csidl |= CSIDL_FLAG_CREATE;
    wchar_t path[MAX_PATH] = {};
    if (!HresultSucceeded(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path),
                          "SHGetFolderPathW", "CSIDL " + Hex(static_cast<uint32_t>(csidl)))) {
        return {};
    }
    return FromWide(path);
}

std::u16string Win32SystemInfo::SystemDirectory() {
    // With no buffer the call returns the length including the terminator, while a filled buffer
    // returns it without one. For "C:\Windows\System32", needed is 20 and written is 19, so
    // written >= needed means the buffer was too small.
    UINT needed = GetSystemDirectoryW(nullptr, 0);
    if (needed == 0) {
        RecordFailedCall("GetSystemDirectoryW", "size query", GetLastError());
        return {};
    }
    std::vector<wchar_t> path(needed);
    UINT written = GetSystemDirectoryW(path.data(), needed);
    if (written == 0 || written >= needed) {
        RecordFailedCall("GetSystemDirectoryW", std::to_string(needed) + " characters",
                         written ? ERROR_INSUFFICIENT_BUFFER : GetLastError());
        return {};
    }
    return FromWide(std::wstring_view(path.data(), written));
}

// nullopt means the function does not exist. Otherwise the result is whether redirection was
// turned off, with the old state written through previousState.
std::optional<bool> Win32SystemInfo::DisableFsRedirection(void** previousState) {
    using DisableFn = BOOL(WINAPI*)(PVOID*);
    auto disable = LookupSystemFunction<DisableFn>(L"kernel32", "Wow64DisableWow64FsRedirection");
    if (!disable) return std::nullopt;
    // Asked only under WoW64, where a refusal is a fault.
    const bool disabled = disable(previousState) != FALSE;
    return RecordIfFailed(disabled, !disabled, "Wow64DisableWow64FsRedirection", "");
}

// Takes the state that DisableFsRedirection stored, so the two calls must be paired.
std::optional<bool> Win32SystemInfo::RevertFsRedirection(void* previousState) {
    using RevertFn = BOOL(WINAPI*)(PVOID);
    auto revert = LookupSystemFunction<RevertFn>(L"kernel32", "Wow64RevertWow64FsRedirection");
    if (!revert) return std::nullopt;
    const bool reverted = revert(previousState) != FALSE;
    return RecordIfFailed(reverted, !reverted, "Wow64RevertWow64FsRedirection",
                          Hex(reinterpret_cast<uintptr_t>(previousState)));
}

std::optional<std::u16string> Win32SystemInfo::Environment(const std::u16string& name) {
    std::wstring wideName = ToWide(name);
    DWORD needed = GetEnvironmentVariableW(wideName.c_str(), nullptr, 0);
    // A variable that is not set is the answer, and an empty one reads as a length of 0.
    if (needed == 0) {
        // Any other error at length 0 reads as an empty value.
        if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
        return std::u16string();
    }
    std::vector<wchar_t> value(needed);
    DWORD written = GetEnvironmentVariableW(wideName.c_str(), value.data(), needed);
    // A variable that grew between the two calls no longer fits, and its value gives nullopt.
    if (written >= needed) return std::nullopt;
    return FromWide(std::wstring_view(value.data(), written));
}

void Win32SystemInfo::Trace(const std::u16string& line) {
    OutputDebugStringW(ToWide(line).c_str());
}

std::u16string ModuleFilePath() {
    std::vector<wchar_t> path(MAX_PATH);
    for (;;) {
        // A path that fills the whole buffer was cut short, so the buffer doubles (260, 520, 1040,
        // ...) and the call repeats.
        DWORD written = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (written == 0) {
            RecordFailedCall("GetModuleFileNameW", "own program", GetLastError());
            return {};
        }
        if (written < path.size()) return FromWide(std::wstring_view(path.data(), written));
        path.resize(path.size() * 2);
    }
}

int Win32SystemInfo::ScreenDpi() {
    HDC screen = GetDC(nullptr);
    if (!screen) {
        RecordFailedCall("GetDC", "screen", GetLastError());
        // Without a screen device context the usual 96 DPI is assumed.
        return 96;
    }
    // LOGPIXELSY is the vertical pixels per logical inch.
    int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi;
}

}  // namespace tonedeck
