/*
 * Turns Windows error codes and the exception being handled into text, and shows message boxes.
 * ThrowLastError builds its message from SystemErrorText. ShowMessageBox holds a pending quit
 * request back while its box runs and reposts it afterwards.
 */
#include "platform/win32/win32_errors.h"

#include <exception>
#include <stdexcept>

#include "common/text.h"
#include "platform/win32/modal_scope.h"
#include "platform/win32/wide.h"

namespace tonedeck {

std::string SystemErrorText(DWORD code) {
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    // A failed lookup leaves the text empty, and trailing CR, LF and spaces are trimmed. So text
    // ending "done.\r\n" becomes "done. (N)" with N the code, and an unknown code gives just "
    // (N)".
    std::wstring text = length ? std::wstring(buffer, length) : std::wstring();
    if (buffer) LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ')) {
        text.pop_back();
    }
    return U16ToUtf8(FromWide(text)) + " (" + std::to_string(code) + ")";
}

void ThrowLastError(const char* operation) {
    const DWORD code = GetLastError();
    throw std::runtime_error(std::string(operation) + " failed: " + SystemErrorText(code));
}

std::u16string CurrentExceptionText() {
    try {
        // Rethrows the exception being handled, so this must run inside a catch block; a
        // non-standard exception yields empty text.
        throw;
    } catch (const std::exception& error) {
        return Utf8ToU16(error.what());
    } catch (...) {
        return std::u16string();
    }
}

int ShowMessageBox(HWND owner, const std::u16string& caption, const std::u16string& text,
                   UINT style) {
    // The box's own message loop would take a waiting WM_QUIT as its end and vanish unpainted.
    MSG quit;
    const bool quitWaiting = PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    const std::wstring title = ToWide(caption);
    const ModalScope modal;
    const int answer =
        MessageBoxW(owner, ToWide(text).c_str(), title.empty() ? nullptr : title.c_str(), style);
    // Reposts the quit with its original exit code once the box has closed, so the caller's loop
    // still ends.
    if (quitWaiting) PostQuitMessage(static_cast<int>(quit.wParam));
    return answer;
}

void ShowErrorBox(HWND owner, const std::u16string& caption, const std::u16string& text) {
    ShowMessageBox(owner, caption, text, MB_OK | MB_ICONERROR);
}

}  // namespace tonedeck
