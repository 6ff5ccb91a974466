#pragma once
// Payloads out of the installer's own file, and files and folder trees into place.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ports/clock.h"
#include "ports/file_operations.h"
#include "ports/file_system.h"
#include "ports/payloads.h"
#include "ports/system_info.h"

namespace tonedeck {

// The bytes of a payload; nothing when it is missing or empty.
std::optional<std::span<const uint8_t>> LockPayload(Payloads& payloads,
                                                    const std::u16string& typeName, uint16_t id);

// 0 written, 1 the file could not be written.
[[nodiscard]] int WriteBufferToFile(FileSystem& files, const std::u16string& path,
                                    std::span<const uint8_t> bytes);

// A program file that a just-ending program may still hold: written like WriteBufferToFile,
// tried again every kWriteRetryMs up to kWriteAttempts times while it cannot be written.
inline constexpr int kWriteAttempts = 20;
inline constexpr uint32_t kWriteRetryMs = 250;
[[nodiscard]] int WriteProgramFile(FileSystem& files, Clock& clock, const std::u16string& path,
                                   std::span<const uint8_t> bytes);

// Non-zero when the copy was made (the target is overwritten).
[[nodiscard]] int CopyOneFile(FileOperations& fileOps, const std::u16string& source,
                              const std::u16string& target);

// CreateDirectoryW's answer: true only when the folder did not exist and was made.
bool CreateDirectoryOnce(FileSystem& files, const std::u16string& path);

// `a` and `b` joined by exactly one backslash.
std::u16string JoinPath(const std::u16string& a, const std::u16string& b);

// What a copy put in place: full paths of the files and of the folders they went into.
struct PlacedPaths {
    std::vector<std::u16string> files;
    std::vector<std::u16string> folders;
};

// Copies the tree `source` into `target`, or into target + the source's last name when the
// two last names differ. 1 when it ran, 0 when either path has no usable backslash. Each
// folder and file it copies to is added to `placed`, when given, whether the copy worked or not.
[[nodiscard]] int CopyFolderTree(FileSystem& files, FileOperations& fileOps, SystemInfo& system,
                                 const std::u16string& source, const std::u16string& target,
                                 PlacedPaths* placed = nullptr);

// 1 and the name of the first entry of `folder` that is a file whose name does not begin with
// "."; 0 when there is none.
[[nodiscard]] int FindFirstPlainFile(FileSystem& files, const std::u16string& folder,
                                     std::u16string& name);

}  // namespace tonedeck
