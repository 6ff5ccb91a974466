#pragma once
// In-memory Windows file system: case-insensitive paths, "\" separators, per-path faults.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ports/file_system.h"

namespace tonedeck {

// Thrown where a simulated power cut ends the program.
struct SimPowerCut {};

class SimFileSystem : public FileSystem {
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

    // Test set-up: files and their folders appear at once.
    void PutFile(const std::u16string& path, const std::vector<uint8_t>& bytes);
    void PutFile(const std::u16string& path, const std::string& bytes);
    void RemoveFile(const std::u16string& path);
    // Removes a folder that holds nothing; false when it is missing, not empty or read-only.
    bool RemoveEmptyFolder(const std::u16string& path);
    std::vector<uint8_t> FileBytes(const std::u16string& path) const;
    // The file's length as the system reports it, whatever bytes it holds: a file of gigabytes
    // without the memory. A read it fits gets the bytes, zeros after them.
    void DeclareFileSize(const std::u16string& path, uint64_t size) {
        declaredSizes_[Key(path)] = size;
    }
    // The next reads of `path` stop with `status`, until cleared.
    void FailReads(const std::u16string& path, FileReadStatus status);
    // The file keeps its bytes: writes to it and swaps over it fail, as with the read-only
    // attribute.
    void MakeFileReadOnly(const std::u16string& path) { readOnlyFiles_.insert(Key(path)); }
    // Writes into this folder (and below) fail, like a read-only or full folder.
    void MakeReadOnly(const std::u16string& folder);
    // A full disk: the files below this folder may hold `capacity` bytes in all; a write that
    // would need more fails and leaves the file as it was, one that needs no more goes through.
    void LimitFolder(const std::u16string& folder, std::size_t capacity);
    // A power cut: the `steps`-th write or rename from now on is cut short (a write keeps only
    // the first half of its bytes, a rename does not happen) and SimPowerCut is thrown, as the
    // program would end there. ReplaceFileW is two renames here, as on Windows.
    void CutPowerAtStep(std::size_t steps) { stepsToPowerCut_ = steps; }
    // Writes and renames so far, to plan a cut at each of them.
    std::size_t StepsTaken() const { return stepsTaken_; }
    // The bytes of all files below a folder.
    std::size_t BytesBelow(const std::u16string& folder) const;
    void ClearFaults();
    // Marks a folder hidden and/or system, as listings report it.
    void SetFolderAttributes(const std::u16string& path, bool hidden, bool system);

  private:
    // Counts a step; false when the power goes at this one.
    bool StepSurvives();
    std::optional<FileError> WriteRefusal(const std::u16string& key) const;
    static std::u16string Key(const std::u16string& path);
    static std::u16string Parent(const std::u16string& key);
    bool WritesBlocked(const std::u16string& key) const;
    bool ExceedsLimit(const std::u16string& key, std::size_t newSize) const;
    static bool Below(const std::u16string& key, const std::u16string& folder);

    std::size_t stepsToPowerCut_ = 0;
    std::size_t stepsTaken_ = 0;
    std::map<std::u16string, std::vector<uint8_t>> files_;
    std::set<std::u16string> directories_;
    std::map<std::u16string, FileReadStatus> readFaults_;
    std::map<std::u16string, uint64_t> declaredSizes_;
    std::set<std::u16string> readOnly_;
    std::set<std::u16string> readOnlyFiles_;
    std::map<std::u16string, std::size_t> limits_;
    void RememberSpelling(const std::u16string& path);
    // Listings show names as they were first written.
    std::map<std::u16string, std::u16string> spelling_;
    std::map<std::u16string, std::pair<bool, bool>> folderAttributes_;
};

}  // namespace tonedeck
