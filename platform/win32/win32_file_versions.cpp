/*
 * Reads a file's four-part version from its fixed version resource. The three version.dll
 * functions are looked up at run time with LoadedSystemFunction instead of being imported. The
 * size query, the read into a buffer of that size, and the query of the root block must run in
 * that order, since each works on the result of the one before. Each failing step is logged and
 * gives nullopt.
 */
#include "platform/win32/win32_file_versions.h"

#include <windows.h>

#include <vector>

#include "platform/win32/failed_calls.h"
#include "platform/win32/function_lookup.h"
#include "platform/win32/wide.h"

namespace tonedeck {

namespace {

// version.dll is no KnownDLL: imported, it would be looked for beside the program first.
using SizeFn = DWORD(WINAPI*)(LPCWSTR, LPDWORD);
using InfoFn = BOOL(WINAPI*)(LPCWSTR, DWORD, DWORD, LPVOID);
using QueryFn = BOOL(WINAPI*)(LPCVOID, LPCWSTR, LPVOID*, PUINT);

}  // namespace

std::optional<FileVersion> Win32FileVersions::Of(const std::u16string& path) {
    const auto infoSize = LoadedSystemFunction<SizeFn>(L"version.dll", "GetFileVersionInfoSizeW");
    const auto info = LoadedSystemFunction<InfoFn>(L"version.dll", "GetFileVersionInfoW");
    const auto query = LoadedSystemFunction<QueryFn>(L"version.dll", "VerQueryValueW");
    if (!infoSize || !info || !query) {
        RecordFailedCall("LoadLibraryExW", "\"version.dll\"", GetLastError());
        return std::nullopt;
    }
    const std::wstring widePath = ToWide(path);
    DWORD ignored = 0;
    // The call sets its second argument to zero, and that value is not needed.
    const DWORD size = infoSize(widePath.c_str(), &ignored);
    if (size == 0) {
        RecordFailedCall("GetFileVersionInfoSizeW", Quoted(path), GetLastError());
        return std::nullopt;
    }
    std::vector<uint8_t> record(size);
    if (!info(widePath.c_str(), 0, size, record.data())) {
        RecordFailedCall("GetFileVersionInfoW", Quoted(path), GetLastError());
        return std::nullopt;
    }
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT fixedSize = 0;
    // L"\\" asks for the root block, the VS_FIXEDFILEINFO. fixed points into record, so it must be
    // read before record goes out of scope.
    if (!query(record.data(), L"\\", reinterpret_cast<void**>(&fixed), &fixedSize) || !fixed ||
        fixedSize < sizeof(VS_FIXEDFILEINFO)) {
        // Logged with a fixed code instead of GetLastError.
        RecordFailedCall("VerQueryValueW", Quoted(path) + ", \"\\\"",
                         ERROR_RESOURCE_DATA_NOT_FOUND);
        return std::nullopt;
    }
    // For example, dwFileVersionMS 0x00020005 and dwFileVersionLS 0x00010000 give 2.5.1.0.
    return FileVersion{HIWORD(fixed->dwFileVersionMS), LOWORD(fixed->dwFileVersionMS),
                       HIWORD(fixed->dwFileVersionLS), LOWORD(fixed->dwFileVersionLS)};
}

}  // namespace tonedeck
