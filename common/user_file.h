#pragma once
// The files that hold a user's data: written whole to a temporary file beside them, put on the
// disk, then swapped in with the previous copy kept; read back from that copy when a crash in
// the middle of the swap left no file in its place. A file found damaged is kept aside before
// anything replaces it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/profile_document.h"
#include "ports/file_system.h"

namespace tonedeck {

// "<file>.new": where a write puts the new content before it is swapped in.
std::u16string TemporaryPathOf(const std::u16string& path);
// "<file>.bak": the copy the last successful write replaced.
std::u16string BackupPathOf(const std::u16string& path);
// "<file>.damaged": a file the program could not fully read, as it was found.
std::u16string DamagedPathOf(const std::u16string& path);

struct UserFileRead {
    FileReadStatus status = FileReadStatus::OpenFailed;
    std::vector<uint8_t> bytes;
    bool fromBackup = false;  // a swap was cut short: the file is read from its last good copy
    bool missing = false;     // there is no such file (nor a copy read in its place)
};
// A missing file is read from its last good copy only when the temporary file beside it shows
// that a swap was under way; a file the user deleted stays deleted.
UserFileRead ReadUserFile(FileSystem& files, const std::u16string& path);

// A crash between the two renames of a swap leaves no file, only its last good copy and the
// temporary file: the copy (or, on a first save, the complete temporary file) is put back in
// its place. False when the file is missing and was not restored.
bool RecoverInterruptedSwap(FileSystem& files, const std::u16string& path);

// Nothing when the new content is in place; else the system's reason, with the file as it was.
std::optional<FileError> WriteUserFile(FileSystem& files, const std::u16string& path,
                                       const std::vector<uint8_t>& bytes);

// Copies `bytes` (the file as read) to DamagedPathOf(path), replacing an older damaged copy.
bool KeepDamagedCopy(FileSystem& files, const std::u16string& path,
                     const std::vector<uint8_t>& bytes);

// A user's settings file as the program's readers see it: any byte-order mark, the last good
// copy when the file is gone. Empty when there is neither.
ProfileDocument ReadUserDocument(FileSystem& files, const std::u16string& path);

struct UserValue {
    std::u16string_view section;
    std::u16string_view key;
    std::u16string value;
};
// Sets the values in the user's file, every other byte kept, and writes it whole; a missing
// file is created. A file that exists but cannot be read is left alone and reported.
std::optional<FileError> WriteUserValues(FileSystem& files, const std::u16string& path,
                                         const std::vector<UserValue>& values);

// Takes the key's lines out of the user's file, every other byte kept; nothing is written when the
// file has no such key.
std::optional<FileError> RemoveUserValue(FileSystem& files, const std::u16string& path,
                                         std::u16string_view section, std::u16string_view key);

// "<path>: <reason>" as the user is shown a failed read or write.
std::u16string FileProblemText(const std::u16string& path, const FileError& error);
FileError ReadFailure(FileReadStatus status);

}  // namespace tonedeck
