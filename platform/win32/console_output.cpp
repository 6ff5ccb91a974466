/*
 * Writes text to standard output: a real console gets UTF-16 through WriteConsoleW, while a file
 * or pipe gets UTF-8 bytes through WriteFile; with no standard output at all it attaches to the
 * parent's console and opens CONOUT$.
 */
#include "platform/win32/console_output.h"

#include <windows.h>

#include "common/text.h"
#include "platform/win32/failed_calls.h"
#include "platform/win32/wide.h"

namespace tonedeck {

bool WriteToConsole(const std::u16string& text) {
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    if (!out || out == INVALID_HANDLE_VALUE) {
        // Not recorded: started from the desktop, the program has no console to attach to.
        if (!AttachConsole(ATTACH_PARENT_PROCESS)) return false;
        out = CreateFileW(L"CONOUT$", GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                          nullptr);
        if (out == INVALID_HANDLE_VALUE) {
            RecordFailedCall("CreateFileW", "\"CONOUT$\"", GetLastError());
            return false;
        }
    }
    DWORD mode = 0;
    DWORD written = 0;
    // GetConsoleMode succeeds only on a console handle, which tells a console apart from
    // redirected output.
    if (GetConsoleMode(out, &mode)) {
        const std::wstring wide = ToWide(text);
        const bool done = WriteConsoleW(out, wide.data(), static_cast<DWORD>(wide.size()), &written,
                                        nullptr) != FALSE;
        return RecordIfFailed(done, !done, "WriteConsoleW",
                              std::to_string(wide.size()) + " characters");
    }
    const std::string utf8 = U16ToUtf8(text);
    const bool done =
        WriteFile(out, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr) != FALSE;
    RecordIfFailed(done, !done, "WriteFile",
                   "standard output, " + std::to_string(utf8.size()) + " bytes");
    // A partial write counts as failure even when WriteFile itself succeeded.
    return done && written == utf8.size();
}

}  // namespace tonedeck
