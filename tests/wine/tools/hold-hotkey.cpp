// hold-hotkey MODIFIERS KEY SECONDS: holds a global hotkey (RegisterHotKey values, decimal) the
// way another program would, so the panel finds it taken. Prints "held" or "refused" at once and
// "fired" for each press it gets; ends after SECONDS, or with exit code 1 when refused.

#include <windows.h>

#include <cstdio>
#include <cwchar>

int wmain(int argc, wchar_t** argv) {
    if (argc != 4) {
        std::fwprintf(stderr, L"usage: hold-hotkey MODIFIERS KEY SECONDS\n");
        return 2;
    }
    const UINT modifiers = static_cast<UINT>(std::wcstoul(argv[1], nullptr, 10));
    const UINT key = static_cast<UINT>(std::wcstoul(argv[2], nullptr, 10));
    const UINT seconds = static_cast<UINT>(std::wcstoul(argv[3], nullptr, 10));
    if (!RegisterHotKey(nullptr, 1, modifiers, key)) {
        std::printf("refused %lu\n", GetLastError());
        std::fflush(stdout);
        return 1;
    }
    std::printf("held\n");
    std::fflush(stdout);
    SetTimer(nullptr, 0, seconds * 1000, nullptr);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (message.message == WM_TIMER) break;
        if (message.message == WM_HOTKEY) {
            std::printf("fired\n");
            std::fflush(stdout);
        }
    }
    UnregisterHotKey(nullptr, 1);
    return 0;
}
