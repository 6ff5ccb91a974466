// A DLL planted under another DLL's name. Whenever a process loads it, it says so in a file
// beside itself ("<its own path>.loaded", a line naming the loading program), and lets the
// process go on as a planted DLL would.

#include <windows.h>

namespace {

void AppendLine(const wchar_t* file, const wchar_t* text) {
    char line[4 * MAX_PATH + 2];
    int length =
        WideCharToMultiByte(CP_UTF8, 0, text, -1, line, sizeof(line) - 2, nullptr, nullptr);
    if (length <= 0) return;
    line[length - 1] = '\r';
    line[length] = '\n';
    HANDLE out = CreateFileW(file, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(out, line, static_cast<DWORD>(length + 1), &written, nullptr);
    CloseHandle(out);
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID) {
    if (reason != DLL_PROCESS_ATTACH) return TRUE;
    wchar_t marker[MAX_PATH + 16];
    const DWORD length = GetModuleFileNameW(self, marker, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return TRUE;
    lstrcatW(marker, L".loaded");
    wchar_t program[MAX_PATH];
    if (GetModuleFileNameW(nullptr, program, MAX_PATH) == 0) lstrcpyW(program, L"?");
    AppendLine(marker, program);
    return TRUE;
}
