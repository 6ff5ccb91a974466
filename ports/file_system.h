#pragma once
// Whole-file access as the system's own code needs it. Paths are Windows paths in UTF-16.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tonedeck {

enum class FileReadStatus { Ok, OpenFailed, LengthUnknown, ReadFailed };

// One entry of a folder listing, with the attributes the menus filter on.
struct FolderEntry {
    std::u16string name;
    bool isDirectory = false;
    bool hidden = false;
    bool system = false;
};

// Why a call failed, as the system says it: its error code and that code's text.
struct FileError {
    uint32_t code = 0;
    std::u16string reason;
};

class FileSystem {
  public:
    virtual ~FileSystem() = default;
    virtual FileReadStatus ReadWholeFile(const std::u16string& path,
                                         std::vector<uint8_t>& bytes) = 0;
    // Creates or replaces the file; false when it cannot be written.
    virtual bool WriteWholeFile(const std::u16string& path, const std::vector<uint8_t>& bytes) = 0;
    // Creates or replaces the file and has the system put it on the disk before returning
    // (FlushFileBuffers). A failure may leave part of the bytes in the file.
    virtual std::optional<FileError> WriteFileThrough(const std::u16string& path,
                                                      const std::vector<uint8_t>& bytes) = 0;
    // Puts `replacement` in the place of `target` and keeps the old `target` as `backup`
    // (ReplaceFileW), or keeps nothing of it when `backup` is empty; when there is no `target`
    // yet, `replacement` is moved there with write-through. `replacement` is gone afterwards on
    // success.
    virtual std::optional<FileError> SwapInFile(const std::u16string& target,
                                                const std::u16string& replacement,
                                                const std::u16string& backup) = 0;
    // DeleteFileW; true when the file is not there afterwards.
    virtual bool DiscardFile(const std::u16string& path) = 0;
    virtual bool FileExists(const std::u16string& path) = 0;
    virtual bool DirectoryExists(const std::u16string& path) = 0;
    // Creates one folder; true when it exists afterwards.
    virtual bool CreateFolder(const std::u16string& path) = 0;
    // The entries directly inside `folder`, without "." and ".."; empty when it cannot be listed.
    virtual std::vector<FolderEntry> ListFolder(const std::u16string& folder) = 0;
};

}  // namespace tonedeck
