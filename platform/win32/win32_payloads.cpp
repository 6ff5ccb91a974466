/*
 * Serves resources and the version record of the running program itself. Find returns a span over
 * the loaded resource bytes without copying them. The null module handle means the program's own
 * file.
 */
#include "platform/win32/win32_payloads.h"

#include <windows.h>

#include <vector>

#include "platform/win32/failed_calls.h"
#include "platform/win32/wide.h"
#include "platform/win32/win32_file_versions.h"
#include "platform/win32/win32_system_info.h"

namespace tonedeck {

std::optional<std::span<const uint8_t>> Win32Payloads::Find(const std::u16string& typeName,
                                                            uint16_t id) {
    const std::string arguments = "own program, " + std::to_string(id) + ", " + Quoted(typeName);
    HRSRC resource = FindResourceW(nullptr, MAKEINTRESOURCEW(id), ToWide(typeName).c_str());
    if (!resource) {
        RecordFailedCall("FindResourceW", arguments, GetLastError());
        return std::nullopt;
    }
    const DWORD size = SizeofResource(nullptr, resource);
    // A zero-size resource gives an empty span, which is distinct from nullopt for a resource that
    // is not found.
    if (size == 0) return std::span<const uint8_t>();
    HGLOBAL loaded = LoadResource(nullptr, resource);
    if (!loaded) {
        RecordFailedCall("LoadResource", arguments, GetLastError());
        return std::nullopt;
    }
    const void* bytes = LockResource(loaded);
    if (!bytes) {
        RecordFailedCall("LockResource", arguments, GetLastError());
        return std::nullopt;
    }
    // The span points into the program's loaded image, so it stays valid while the program runs.
    return std::span<const uint8_t>(static_cast<const uint8_t*>(bytes), size);
}

std::optional<std::array<uint16_t, 4>> Win32Payloads::OwnFileVersion() {
    // Reads the version through Win32FileVersions on the path ModuleFilePath returns, and gives
    // nullopt whenever that read fails.
    return Win32FileVersions().Of(ModuleFilePath());
}

}  // namespace tonedeck
