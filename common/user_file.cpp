#include "common/user_file.h"

namespace tonedeck {

std::u16string TemporaryPathOf(const std::u16string& path) { return path + u".new"; }

std::u16string BackupPathOf(const std::u16string& path) { return path + u".bak"; }

std::u16string DamagedPathOf(const std::u16string& path) { return path + u".damaged"; }

namespace {

// The copy a cut-short swap leaves to read instead of the missing file, if it left one.
std::optional<std::u16string> InterruptedSwapCopy(FileSystem& files, const std::u16string& path) {
    if (files.FileExists(path) || !files.FileExists(TemporaryPathOf(path))) return std::nullopt;
    // The temporary file is complete (it is written and flushed before a swap begins), but the
    // last good copy is the one that was read before.
    if (files.FileExists(BackupPathOf(path))) return BackupPathOf(path);
    return TemporaryPathOf(path);
}

}  // namespace

UserFileRead ReadUserFile(FileSystem& files, const std::u16string& path) {
    UserFileRead read;
    read.status = files.ReadWholeFile(path, read.bytes);
    // Only a file that cannot be opened may have been lost in a swap. A length or read failure is
    // returned as it is, with missing left false.
    if (read.status != FileReadStatus::OpenFailed) return read;
    read.missing = !files.FileExists(path);
    const auto copy = InterruptedSwapCopy(files, path);
    if (!copy) return read;
    UserFileRead recovered;
    recovered.status = files.ReadWholeFile(*copy, recovered.bytes);
    // An unreadable copy gives back the first result, so the caller still sees OpenFailed and
    // whether the file is missing.
    if (recovered.status != FileReadStatus::Ok) return read;
    recovered.fromBackup = true;
    return recovered;
}

std::optional<FileError> WriteUserFile(FileSystem& files, const std::u16string& path,
                                       const std::vector<uint8_t>& bytes) {
    const std::u16string temporary = TemporaryPathOf(path);
    auto failure = files.WriteFileThrough(temporary, bytes);
    if (!failure) failure = files.SwapInFile(path, temporary, BackupPathOf(path));
    // A temporary file left behind would make a later read of a missing file look like a swap that
    // was cut short.
    if (failure) files.DiscardFile(temporary);
    return failure;
}

bool RecoverInterruptedSwap(FileSystem& files, const std::u16string& path) {
    if (files.FileExists(path)) return true;
    UserFileRead read = ReadUserFile(files, path);
    // Not fromBackup means the file is gone with no swap under way, or its copy could not be read.
    if (!read.fromBackup) return false;
    // Writing the recovered bytes the normal way swaps them back in under the file's own name.
    return !WriteUserFile(files, path, read.bytes);
}

bool KeepDamagedCopy(FileSystem& files, const std::u16string& path,
                     const std::vector<uint8_t>& bytes) {
    const std::u16string damaged = DamagedPathOf(path);
    const auto failure = files.WriteFileThrough(damaged, bytes);
    // A half-written damaged copy is not left behind to be taken for the file as it was found.
    if (failure) files.DiscardFile(damaged);
    return !failure;
}

ProfileDocument ReadUserDocument(FileSystem& files, const std::u16string& path) {
    UserFileRead read = ReadUserFile(files, path);
    // A missing or unreadable file gives an empty document, as if it held nothing.
    if (read.status != FileReadStatus::Ok) return ProfileDocument();
    return ProfileDocument(std::move(read.bytes), ProfileMarks::All);
}

std::optional<FileError> WriteUserValues(FileSystem& files, const std::u16string& path,
                                         const std::vector<UserValue>& values) {
    UserFileRead read = ReadUserFile(files, path);
    // A missing file is created from nothing, but a file that exists and fails to read is not
    // overwritten.
    if (read.status != FileReadStatus::Ok && !read.missing) return ReadFailure(read.status);
    ProfileDocument document(read.missing ? std::vector<uint8_t>() : std::move(read.bytes),
                             ProfileMarks::All);
    const std::vector<uint8_t> before = document.Bytes();
    for (const UserValue& value : values) document.Set(value.section, value.key, value.value);
    // Unchanged bytes skip the write, unless the file was read from its copy; then the write
    // restores it.
    if (!read.missing && !read.fromBackup && document.Bytes() == before) return std::nullopt;
    return WriteUserFile(files, path, document.Bytes());
}

std::optional<FileError> RemoveUserValue(FileSystem& files, const std::u16string& path,
                                         std::u16string_view section, std::u16string_view key) {
    UserFileRead read = ReadUserFile(files, path);
    if (read.missing) return std::nullopt;
    if (read.status != FileReadStatus::Ok) return ReadFailure(read.status);
    ProfileDocument document(std::move(read.bytes), ProfileMarks::All);
    // A later line of the same key would show through once the first is gone.
    bool removed = false;
    while (document.Remove(section, key)) removed = true;
    // Even with no such key, a file read from its copy is still written, to put it back.
    if (!removed && !read.fromBackup) return std::nullopt;
    return WriteUserFile(files, path, document.Bytes());
}

std::u16string FileProblemText(const std::u16string& path, const FileError& error) {
    return u"\"" + path + u"\": " + error.reason;
}

FileError ReadFailure(FileReadStatus status) {
    switch (status) {
        case FileReadStatus::Ok:
            return {};
        case FileReadStatus::OpenFailed:
            return {2, u"The file cannot be opened."};
        case FileReadStatus::LengthUnknown:
            return {87, u"The file's length cannot be read."};
        case FileReadStatus::ReadFailed:
            return {30, u"The file cannot be read."};
    }
    return {};
}

}  // namespace tonedeck
