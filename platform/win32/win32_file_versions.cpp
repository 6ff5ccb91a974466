#include "platform/win32/win32_file_versions.h"

#include <windows.h>

#include <vector>

#include "platform/win32/failed_calls.h"
#include "platform/win32/wide.h"

namespace tonedeck {

std::optional<FileVersion> Win32FileVersions::Of(const std::u16string& path) {
    const std::wstring widePath = ToWide(path);
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(widePath.c_str(), &ignored);
    if (size == 0) {
        RecordFailedCall("GetFileVersionInfoSizeW", Quoted(path), GetLastError());
        return std::nullopt;
    }
    std::vector<uint8_t> record(size);
    if (!GetFileVersionInfoW(widePath.c_str(), 0, size, record.data())) {
        RecordFailedCall("GetFileVersionInfoW", Quoted(path), GetLastError());
        return std::nullopt;
    }
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT fixedSize = 0;
    if (!VerQueryValueW(record.data(), L"\\", reinterpret_cast<void**>(&fixed), &fixedSize) ||
        !fixed || fixedSize < sizeof(VS_FIXEDFILEINFO)) {
        return std::nullopt;
    }
    return FileVersion{HIWORD(fixed->dwFileVersionMS), LOWORD(fixed->dwFileVersionMS),
                       HIWORD(fixed->dwFileVersionLS), LOWORD(fixed->dwFileVersionLS)};
}

}  // namespace tonedeck
