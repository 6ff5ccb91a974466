#pragma once
// Whole-file access as the system's own code needs it. Paths are Windows paths in UTF-16.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tonedeck {

// TooLarge: the file is longer than the read takes; nothing of it was read.
enum class FileReadStatus { Ok, OpenFailed, LengthUnknown, ReadFailed, TooLarge };

// The longest file a read takes. Every text file the programs read (profiles, settings, skins'
// and languages' INI files, the window outline) is a few kilobytes; 1 MiB leaves room for any
// hand-edited one. A skin picture is at most an uncompressed 32-bit BMP of the window at twice
// its size, about 7 MiB: 32 MiB leaves room and stays far below what a 32-bit process can hold
// with the decoded pixels beside it.
inline constexpr uint64_t kTextFileCap = uint64_t{1} << 20;
inline constexpr uint64_t kPictureFileCap = uint64_t{32} << 20;
// For a copy, which holds the bytes only on their way to another file.
inline constexpr uint64_t kAnyFileSize = UINT64_MAX;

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
    // The whole file when it holds at most `maxBytes`; the size is asked before anything is
    // allocated, so a longer file costs nothing.
    virtual FileReadStatus ReadFileUpTo(const std::u16string& path, std::vector<uint8_t>& bytes,
                                        uint64_t maxBytes) = 0;
    FileReadStatus ReadWholeFile(const std::u16string& path, std::vector<uint8_t>& bytes) {
        return ReadFileUpTo(path, bytes, kTextFileCap);
    }
    FileReadStatus ReadPictureFile(const std::u16string& path, std::vector<uint8_t>& bytes) {
        return ReadFileUpTo(path, bytes, kPictureFileCap);
    }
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
