/*
 * Implements the FileSystem port with Win32 file calls, passing every path in long-path form.
 * Reads and writes move at most kReadChunk bytes per call and loop until the whole buffer is done.
 * Failures are logged through RecordFailedCall. The methods that return a FileError also hand the
 * system's code and text back to the caller. Missing files and folders count as answers and are
 * not logged. SwapInFile puts a replacement file in place of a target: it uses ReplaceFileW when
 * the target exists and a move otherwise.
 */
#include "platform/win32/win32_file_system.h"

#include <algorithm>

#include "common/text.h"
#include "platform/win32/failed_calls.h"
#include "platform/win32/handle.h"
#include "platform/win32/long_path.h"
#include "platform/win32/wide.h"
#include "platform/win32/win32_errors.h"

namespace tonedeck {

namespace {

// Whole files are read in pieces a single ReadFile call can take.
constexpr DWORD kReadChunk = 1 << 20;

// Every path goes in the form that also reaches beyond MAX_PATH.
std::wstring SystemPath(const std::u16string& path) { return LongPathForm(ToWide(path)); }

// Returns INVALID_FILE_ATTRIBUTES when the path is missing or cannot be read, so callers test for
// that value before looking at any bits.
DWORD Attributes(const std::u16string& path) {
    return GetFileAttributesW(SystemPath(path).c_str());
}

// Keeps the system's number and converts SystemErrorText's text with Utf8ToU16; nothing is
// recorded here.
FileError ErrorOf(DWORD code) {
    return {static_cast<uint32_t>(code), Utf8ToU16(SystemErrorText(code))};
}

// Recorded as well: the caller shows the reason, the support report keeps it.
FileError LastFileError(const char* call, const std::string& arguments) {
    // GetLastError is read first, before RecordFailedCall can change the thread's last error.
    const DWORD code = GetLastError();
    RecordFailedCall(call, arguments, code);
    return ErrorOf(code);
}

// Asked for a file that is not there is an answer, not a failure.
bool Missing(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

}  // namespace

FileReadStatus Win32FileSystem::ReadFileUpTo(const std::u16string& path,
                                             std::vector<uint8_t>& bytes, uint64_t maxBytes) {
    // Read and write sharing lets the file be read while another program holds it open for
    // writing; OPEN_EXISTING never creates it.
    UniqueHandle file(CreateFileW(SystemPath(path).c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid()) {
        const DWORD error = GetLastError();
        if (!Missing(error)) RecordFailedCall("CreateFileW", Quoted(path) + ", for reading", error);
        return FileReadStatus::OpenFailed;
    }
    LARGE_INTEGER size{};
    // A negative size is treated like a failed query, so the unsigned cast below only ever sees a
    // non-negative value.
    if (!GetFileSizeEx(file.Get(), &size) || size.QuadPart < 0) {
        RecordFailedCall("GetFileSizeEx", Quoted(path), GetLastError());
        return FileReadStatus::LengthUnknown;
    }
    // Compared in 64 bits: a 32-bit size_t would see 4 GiB + 8 bytes as 8.
    const uint64_t length = static_cast<uint64_t>(size.QuadPart);
    std::vector<uint8_t> content;
    // Checked before resize, so an oversized file allocates nothing. With maxBytes at 1 MiB, a 3
    // MiB file gives TooLarge and leaves bytes untouched.
    if (length > maxBytes || length > content.max_size()) return FileReadStatus::TooLarge;
    content.resize(static_cast<std::size_t>(length));
    std::size_t done = 0;
    while (done < content.size()) {
        // A 2.5 MiB file is read in pieces of 1 MiB, 1 MiB and 0.5 MiB. Because want is never more
        // than kReadChunk, the DWORD cast cannot truncate.
        DWORD want = static_cast<DWORD>(std::min<std::size_t>(content.size() - done, kReadChunk));
        DWORD got = 0;
        const bool read = ReadFile(file.Get(), content.data() + done, want, &got, nullptr);
        if (!read || got == 0) {
            // Nothing read without a failure: the file shrank while it was read.
            RecordFailedCall("ReadFile", Quoted(path) + ", at byte " + std::to_string(done),
                             read ? ERROR_HANDLE_EOF : GetLastError());
            return FileReadStatus::ReadFailed;
        }
        done += got;
    }
    // bytes changes only on success; partial content from a failed read is dropped.
    bytes = std::move(content);
    return FileReadStatus::Ok;
}

bool Win32FileSystem::WriteWholeFile(const std::u16string& path,
                                     const std::vector<uint8_t>& bytes) {
    // Share mode 0 keeps other openers out during the write. CREATE_ALWAYS truncates an existing
    // file, so a failure midway leaves only what was written so far.
    UniqueHandle file(CreateFileW(SystemPath(path).c_str(), GENERIC_WRITE, 0, nullptr,
                                  CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid()) {
        RecordFailedCall("CreateFileW", Quoted(path) + ", for writing", GetLastError());
        return false;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD want = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, kReadChunk));
        DWORD put = 0;
        // A successful write of zero bytes would repeat forever, so it is treated as a failure.
        if (!WriteFile(file.Get(), bytes.data() + done, want, &put, nullptr) || put == 0) {
            RecordFailedCall("WriteFile", Quoted(path) + ", at byte " + std::to_string(done),
                             GetLastError());
            return false;
        }
        done += put;
    }
    return true;
}

// Works like WriteWholeFile, but flushes before returning and returns the system's error instead
// of false; nullopt means success.
std::optional<FileError> Win32FileSystem::WriteFileThrough(const std::u16string& path,
                                                           const std::vector<uint8_t>& bytes) {
    UniqueHandle file(CreateFileW(SystemPath(path).c_str(), GENERIC_WRITE, 0, nullptr,
                                  CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid()) return LastFileError("CreateFileW", Quoted(path) + ", for writing");
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD want = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, kReadChunk));
        DWORD put = 0;
        if (!WriteFile(file.Get(), bytes.data() + done, want, &put, nullptr) || put == 0) {
            return LastFileError("WriteFile", Quoted(path) + ", at byte " + std::to_string(done));
        }
        done += put;
    }
    // Without the flush, success could be reported while the data still sits in the system cache.
    if (!FlushFileBuffers(file.Get())) return LastFileError("FlushFileBuffers", Quoted(path));
    return std::nullopt;
}

std::optional<FileError> Win32FileSystem::SwapInFile(const std::u16string& target,
                                                     const std::u16string& replacement,
                                                     const std::u16string& backup) {
    const std::wstring targetPath = SystemPath(target), replacementPath = SystemPath(replacement);
    // This check yields ERROR_ACCESS_DENIED and its system text directly, without a log entry.
    const DWORD attributes = Attributes(target);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
        // A file the user made read-only is not replaced behind the attribute's back.
        return ErrorOf(ERROR_ACCESS_DENIED);
    }
    if (FileExists(target)) {
        // An empty backup passes null, so ReplaceFileW keeps no copy of the old target.
        const std::wstring backupPath = backup.empty() ? std::wstring() : SystemPath(backup);
        // ReplaceFileW needs an existing target and carries the target's attributes and security
        // over to the new content; merge errors on those are ignored.
        if (ReplaceFileW(targetPath.c_str(), replacementPath.c_str(),
                         backup.empty() ? nullptr : backupPath.c_str(),
                         REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)) {
            return std::nullopt;
        }
        return LastFileError("ReplaceFileW",
                             Quoted(target) + ", " + Quoted(replacement) + ", " + Quoted(backup));
    }
    // When there is no target, this is a rename. MOVEFILE_REPLACE_EXISTING also covers a target
    // created since the check, and MOVEFILE_WRITE_THROUGH waits until the move is on disk.
    if (MoveFileExW(replacementPath.c_str(), targetPath.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return std::nullopt;
    }
    return LastFileError("MoveFileExW", Quoted(replacement) + ", " + Quoted(target) +
                                            ", MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH");
}

bool Win32FileSystem::DiscardFile(const std::u16string& path) {
    if (DeleteFileW(SystemPath(path).c_str())) return true;
    const DWORD error = GetLastError();
    // Only ERROR_FILE_NOT_FOUND counts as already done; any other error, a missing folder
    // included, is logged and gives false.
    if (error == ERROR_FILE_NOT_FOUND) return true;
    RecordFailedCall("DeleteFileW", Quoted(path), error);
    return false;
}

bool Win32FileSystem::FileExists(const std::u16string& path) {
    DWORD attributes = Attributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool Win32FileSystem::DirectoryExists(const std::u16string& path) {
    DWORD attributes = Attributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool Win32FileSystem::CreateFolder(const std::u16string& path) {
    if (CreateDirectoryW(SystemPath(path).c_str(), nullptr)) return true;
    // The error is read before DirectoryExists makes a system call of its own. An existing folder
    // counts as created; a file at the path or a missing parent still fails.
    const DWORD error = GetLastError();
    if (DirectoryExists(path)) return true;
    RecordFailedCall("CreateDirectoryW", Quoted(path), error);
    return false;
}

std::vector<FolderEntry> Win32FileSystem::ListFolder(const std::u16string& folder) {
    std::vector<FolderEntry> entries;
    std::wstring pattern = ToWide(folder);
    // C:\Music becomes C:\Music\*. An empty name gives just "*", which lists the process's current
    // folder.
    if (!pattern.empty() && pattern.back() != L'\\') pattern += L'\\';
    pattern += L'*';
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW(LongPathForm(pattern).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        // An empty folder still yields . and .., so not-found here means the folder itself is
        // missing.
        if (!Missing(error)) RecordFailedCall("FindFirstFileW", Quoted(FromWide(pattern)), error);
        return entries;
    }
    // The loop ends at any FindNextFileW failure, the normal end of the listing included, without
    // logging.
    do {
        std::wstring name = found.cFileName;
        // continue in a do-while still jumps to the FindNextFileW test, so skipping . and .. does
        // not end the listing.
        if (name == L"." || name == L"..") continue;
        DWORD attributes = found.dwFileAttributes;
        entries.push_back({FromWide(name), (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0,
                           (attributes & FILE_ATTRIBUTE_HIDDEN) != 0,
                           (attributes & FILE_ATTRIBUTE_SYSTEM) != 0});
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return entries;
}

}  // namespace tonedeck
