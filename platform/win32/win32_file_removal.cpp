/*
 * Removes files and folders for the FileRemoval port, and treats a path that is already gone as a
 * plain false with nothing logged. RemoveFile clears a read-only attribute first, because
 * DeleteFileW refuses read-only files. RemoveFolder removes only empty folders. RemoveAtReboot
 * asks the system to delete the path at the next restart.
 */
#include "platform/win32/win32_file_removal.h"

#include <windows.h>

#include "platform/win32/failed_calls.h"
#include "platform/win32/long_path.h"
#include "platform/win32/wide.h"

namespace tonedeck {

namespace {

// What is gone already needs no removing.
bool AlreadyGone(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

}  // namespace

bool Win32FileRemoval::RemoveFile(const std::u16string& path) {
    const std::wstring file = LongPathForm(ToWide(path));
    const DWORD attributes = GetFileAttributesW(file.c_str());
    // INVALID_FILE_ATTRIBUTES means the attributes could not be read; the delete is still tried,
    // and its own error decides the result.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
        const bool writable =
            SetFileAttributesW(file.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY) != FALSE;
        // A failure to clear the flag is only logged, and the delete below still runs.
        RecordIfFailed(writable, !writable, "SetFileAttributesW",
                       Quoted(path) + ", " + Hex(attributes & ~FILE_ATTRIBUTE_READONLY));
    }
    if (DeleteFileW(file.c_str())) return true;
    const DWORD error = GetLastError();
    if (!AlreadyGone(error)) RecordFailedCall("DeleteFileW", Quoted(path), error);
    // False covers both a real failure and a file that was already gone; only a real failure is
    // logged.
    return false;
}

bool Win32FileRemoval::RemoveFolder(const std::u16string& path) {
    if (RemoveDirectoryW(LongPathForm(ToWide(path)).c_str())) return true;
    const DWORD error = GetLastError();
    // A folder that still holds the user's own files stays, as it should.
    if (!AlreadyGone(error) && error != ERROR_DIR_NOT_EMPTY) {
        RecordFailedCall("RemoveDirectoryW", Quoted(path), error);
    }
    return false;
}

bool Win32FileRemoval::RemoveAtReboot(const std::u16string& path) {
    // A null new name together with MOVEFILE_DELAY_UNTIL_REBOOT registers the path for deletion
    // when the system restarts.
    const bool marked = MoveFileExW(LongPathForm(ToWide(path)).c_str(), nullptr,
                                    MOVEFILE_DELAY_UNTIL_REBOOT) != FALSE;
    return RecordIfFailed(marked, !marked, "MoveFileExW",
                          Quoted(path) + ", null, MOVEFILE_DELAY_UNTIL_REBOOT");
}

}  // namespace tonedeck
