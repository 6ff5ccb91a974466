#pragma once
// Where an elevated program puts a file it is about to run: a folder of its own that only
// administrators and the system can write, under the Windows folder.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tonedeck {

class StagingArea {
  public:
    virtual ~StagingArea() = default;
    // GetSystemWindowsDirectoryW; empty on failure.
    virtual std::u16string WindowsFolder() = 0;
    // `count` bytes from the system's random generator; nullopt when it fails.
    virtual std::optional<std::vector<uint8_t>> RandomBytes(std::size_t count) = 0;
    // Creates the folder with a protected DACL (full access for SYSTEM and Administrators, to
    // the folder and everything in it; nothing inherited from the folder above). False when the
    // path exists already, whoever made it, or it cannot be made.
    virtual bool CreateAdminOnlyFolder(const std::u16string& path) = 0;
    // MoveFileExW without replacing (a running program's file can be moved, not deleted).
    virtual bool MoveProgram(const std::u16string& from, const std::u16string& to) = 0;
};

}  // namespace tonedeck
