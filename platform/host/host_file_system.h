/*
 * Declares the host adapter, which overrides every FileSystem call with one on the host's files.
 * The class has no data members, so any instance behaves like any other.
 */
#pragma once
// The host's own files (Linux), for the tools. Paths are host paths carried as UTF-16.

#include "ports/file_system.h"

namespace tonedeck {

// Callers learn of failure from a status, false or a FileError, not from an exception.
// ReadFileUpTo changes its output vector only when it returns Ok.
class HostFileSystem : public FileSystem {
  public:
    FileReadStatus ReadFileUpTo(const std::u16string& path, std::vector<uint8_t>& bytes,
                                uint64_t maxBytes) override;
    bool WriteWholeFile(const std::u16string& path, const std::vector<uint8_t>& bytes) override;
    std::optional<FileError> WriteFileThrough(const std::u16string& path,
                                              const std::vector<uint8_t>& bytes) override;
    std::optional<FileError> SwapInFile(const std::u16string& target,
                                        const std::u16string& replacement,
                                        const std::u16string& backup) override;
    bool DiscardFile(const std::u16string& path) override;
    bool FileExists(const std::u16string& path) override;
    bool DirectoryExists(const std::u16string& path) override;
    bool CreateFolder(const std::u16string& path) override;
    std::vector<FolderEntry> ListFolder(const std::u16string& folder) override;
};

}  // namespace tonedeck
