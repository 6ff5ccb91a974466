/*
 * Implements the FileOperations port: each method widens the UTF-16 path, puts it in long-path
 * form, makes one system call, and passes the outcome with the quoted arguments to RecordIfFailed,
 * whose result is returned.
 */
#include "platform/win32/win32_file_operations.h"

#include <windows.h>

#include "platform/win32/failed_calls.h"
#include "platform/win32/long_path.h"
#include "platform/win32/wide.h"

// The port's method, not the header's macro of the same name.
#undef CopyFile

namespace tonedeck {

bool Win32FileOperations::CopyFile(const std::u16string& source, const std::u16string& target) {
    // FALSE as the last argument lets CopyFileW overwrite a target that already exists.
    const bool copied = CopyFileW(LongPathForm(ToWide(source)).c_str(),
                                  LongPathForm(ToWide(target)).c_str(), FALSE) != FALSE;
    return RecordIfFailed(copied, !copied, "CopyFileW", Quoted(source) + ", " + Quoted(target));
}

bool Win32FileOperations::SetNormalAttributes(const std::u16string& path) {
    // FILE_ATTRIBUTE_NORMAL clears read-only, hidden and the other settable attributes in one
    // call.
    const bool set =
        SetFileAttributesW(LongPathForm(ToWide(path)).c_str(), FILE_ATTRIBUTE_NORMAL) != FALSE;
    return RecordIfFailed(set, !set, "SetFileAttributesW", Quoted(path));
}

}  // namespace tonedeck
