#include "platform/win32/win32_staging_area.h"

// clang-format off
#include <windows.h>
#include <ntsecapi.h>
#include <sddl.h>
// clang-format on

#include "platform/win32/failed_calls.h"
#include "platform/win32/wide.h"

namespace tonedeck {

namespace {

// Protected (P): nothing inherited from the folder above, where users may create files.
// SYSTEM (SY) and Administrators (BA) get full access (FA) to the folder and, inherited (OICI),
// to whatever is put in it. No other entry: nobody else may even read.
constexpr wchar_t kAdminOnly[] = L"D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)";

}  // namespace

std::u16string Win32StagingArea::WindowsFolder() {
    wchar_t folder[MAX_PATH];
    // The system's own, not a terminal-server user's private Windows folder.
    const UINT length = GetSystemWindowsDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) {
        RecordFailedCall("GetSystemWindowsDirectoryW", std::to_string(MAX_PATH) + " characters",
                         length ? ERROR_INSUFFICIENT_BUFFER : GetLastError());
        return {};
    }
    return FromWide(std::wstring(folder, length));
}

std::optional<std::vector<uint8_t>> Win32StagingArea::RandomBytes(std::size_t count) {
    std::vector<uint8_t> bytes(count);
    if (!RtlGenRandom(bytes.data(), static_cast<ULONG>(bytes.size()))) {
        RecordFailedCall("RtlGenRandom", "", GetLastError());
        return std::nullopt;
    }
    return bytes;
}

bool Win32StagingArea::CreateAdminOnlyFolder(const std::u16string& path) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(kAdminOnly, SDDL_REVISION_1,
                                                              &descriptor, nullptr)) {
        RecordFailedCall("ConvertStringSecurityDescriptorToSecurityDescriptorW", "",
                         GetLastError());
        return false;
    }
    SECURITY_ATTRIBUTES attributes{sizeof(attributes), descriptor, FALSE};
    // Fails on any existing name (ERROR_ALREADY_EXISTS), a link planted there included.
    const bool created = CreateDirectoryW(ToWide(path).c_str(), &attributes) != FALSE;
    if (!created) RecordFailedCall("CreateDirectoryW", Quoted(path), GetLastError());
    LocalFree(descriptor);
    return created;
}

bool Win32StagingArea::MoveProgram(const std::u16string& from, const std::u16string& to) {
    const bool moved = MoveFileExW(ToWide(from).c_str(), ToWide(to).c_str(), 0) != FALSE;
    if (!moved) RecordFailedCall("MoveFileExW", Quoted(from) + " " + Quoted(to), GetLastError());
    return moved;
}

}  // namespace tonedeck
