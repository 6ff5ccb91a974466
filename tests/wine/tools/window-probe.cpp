// window-probe: finds a top-level window by class and caption.
//   window-probe state CLASS CAPTION     prints "visible X Y W H", "minimised" or "hidden"
//   window-probe minimize CLASS CAPTION  sends it the system-menu minimise command
//   window-probe close CLASS CAPTION     sends it the system-menu close command
//   window-probe texts CLASS CAPTION     prints the text of each of its child windows (UTF-8)
//   window-probe shown-texts CLASS CAPTION
//                                        the same for the visible ones only, a checked button's
//                                        text followed by " (checked)"
//   window-probe shown CLASS             prints "STYLE TEXT" (style in hex) for each visible
//                                        top-level window of CLASS, whatever its caption
//                                        (exit code 1 when none)
//   window-probe tray CLASS CAPTION EVENT X Y
//                                        posts the panel's tray callback as a shell speaking
//                                        version 4 sends it: EVENT is select (a click),
//                                        keyselect (Enter or Space) or contextmenu (Shift+F10,
//                                        the menu key), X Y the anchor on the screen
//   window-probe parent CLASS CAPTION    prints the file name of the program that started the
//                                        window's process ("explorer.exe"), or "gone"
//   window-probe run SECONDS PROGRAM [ARG...]
//                                        runs PROGRAM and waits for it; prints "window CLASS
//                                        CAPTION" for every visible top-level window it showed
//                                        meanwhile, then "exit CODE", or "timeout" (and ends
//                                        it, exit code 1) after SECONDS
//   window-probe run-alone SECONDS PROGRAM [ARG...]
//                                        the same, started as Explorer starts a program: with
//                                        no standard handles and no console to attach to
// Exit code 1 when no such window exists, 2 on bad usage.

#include <windows.h>
// shellapi.h needs windows.h first.
#include <shellapi.h>
#include <tlhelp32.h>

#include <cstdio>
#include <cwchar>
#include <iterator>
#include <string>
#include <vector>

namespace {

void PrintUtf8(const wchar_t* text) {
    char utf8[4096] = {};
    WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof utf8, nullptr, nullptr);
    std::printf("%s\n", utf8);
}

void PrintText(HWND window) {
    wchar_t text[1024] = {};
    GetWindowTextW(window, text, static_cast<int>(std::size(text)));
    PrintUtf8(text);
}

struct ProcessWindows {
    DWORD processId;
    std::vector<std::wstring> seen;  // "CLASS CAPTION", each once
};

BOOL CALLBACK NoteIfShownBy(HWND window, LPARAM data) {
    auto* windows = reinterpret_cast<ProcessWindows*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != windows->processId || !IsWindowVisible(window)) return TRUE;
    wchar_t name[256] = {};
    wchar_t text[256] = {};
    GetClassNameW(window, name, static_cast<int>(std::size(name)));
    GetWindowTextW(window, text, static_cast<int>(std::size(text)));
    const std::wstring line = std::wstring(name) + L" " + text;
    for (const std::wstring& known : windows->seen) {
        if (known == line) return TRUE;
    }
    windows->seen.push_back(line);
    return TRUE;
}

// A box or question would keep the program from ending: it is seen here, then the time-out.
int RunAndWatch(int seconds, int count, wchar_t** arguments, bool alone) {
    std::wstring command;
    for (int i = 0; i < count; ++i) {
        const std::wstring argument = arguments[i];
        if (i > 0) command += L' ';
        command += argument.find(L' ') == std::wstring::npos ? argument : L'"' + argument + L'"';
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    if (alone) {
        // Wine hands a window program its starter's output otherwise.
        FreeConsole();
        startup.dwFlags = STARTF_USESTDHANDLES;
    }
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        std::printf("not started (%lu)\n", GetLastError());
        return 1;
    }
    CloseHandle(process.hThread);
    ProcessWindows windows{process.dwProcessId, {}};
    const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(seconds) * 1000;
    bool timedOut = false;
    while (WaitForSingleObject(process.hProcess, 50) == WAIT_TIMEOUT) {
        EnumWindows(NoteIfShownBy, reinterpret_cast<LPARAM>(&windows));
        if (GetTickCount64() > deadline) {
            timedOut = true;
            TerminateProcess(process.hProcess, 1);
            WaitForSingleObject(process.hProcess, 5000);
            break;
        }
    }
    for (const std::wstring& line : windows.seen) PrintUtf8((L"window " + line).c_str());
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hProcess);
    if (timedOut) {
        std::printf("timeout\n");
        return 1;
    }
    std::printf("exit %lu\n", static_cast<unsigned long>(code));
    return 0;
}

struct ShownSearch {
    const wchar_t* className;
    int found;
};

BOOL CALLBACK PrintIfShown(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<ShownSearch*>(data);
    wchar_t name[256] = {};
    GetClassNameW(window, name, static_cast<int>(std::size(name)));
    if (_wcsicmp(name, search->className) == 0 && IsWindowVisible(window)) {
        ++search->found;
        std::printf("%08lx ", static_cast<unsigned long>(GetWindowLongW(window, GWL_STYLE)));
        PrintText(window);
    }
    return TRUE;
}

BOOL CALLBACK PrintChild(HWND window, LPARAM) {
    PrintText(window);
    return TRUE;
}

// The process that started `process`, by its file name; "gone" when it has ended.
void PrintParent(DWORD process) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return;
    std::vector<PROCESSENTRY32W> all;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof(entry);
    for (BOOL more = Process32FirstW(snapshot, &entry); more;
         more = Process32NextW(snapshot, &entry)) {
        all.push_back(entry);
    }
    CloseHandle(snapshot);
    DWORD parent = 0;
    for (const auto& e : all) {
        if (e.th32ProcessID == process) parent = e.th32ParentProcessID;
    }
    for (const auto& e : all) {
        if (parent != 0 && e.th32ProcessID == parent) {
            PrintUtf8(e.szExeFile);
            return;
        }
    }
    std::printf("gone\n");
}

BOOL CALLBACK PrintShownChild(HWND window, LPARAM) {
    if (!IsWindowVisible(window)) return TRUE;
    wchar_t text[1024] = {};
    GetWindowTextW(window, text, static_cast<int>(std::size(text)) - 16);
    if (SendMessageW(window, BM_GETCHECK, 0, 0) == BST_CHECKED) wcscat(text, L" (checked)");
    PrintUtf8(text);
    return TRUE;
}

}  // namespace

// The panel's tray icon: its callback message and icon id.
constexpr UINT kTrayCallbackMessage = WM_APP + 1;
constexpr UINT kTrayIconId = 1;

int PostTrayEvent(HWND window, const wchar_t* event, int x, int y) {
    UINT code = 0;
    if (std::wcscmp(event, L"select") == 0) {
        code = NIN_SELECT;
    } else if (std::wcscmp(event, L"keyselect") == 0) {
        code = NIN_KEYSELECT;
    } else if (std::wcscmp(event, L"contextmenu") == 0) {
        code = WM_CONTEXTMENU;
    } else {
        return 2;
    }
    PostMessageW(window, kTrayCallbackMessage, MAKEWPARAM(x, y), MAKELPARAM(code, kTrayIconId));
    return 0;
}

int wmain(int argc, wchar_t** argv) {
    if (argc >= 4 && std::wcscmp(argv[1], L"run") == 0) {
        return RunAndWatch(_wtoi(argv[2]), argc - 3, argv + 3, false);
    }
    if (argc >= 4 && std::wcscmp(argv[1], L"run-alone") == 0) {
        return RunAndWatch(_wtoi(argv[2]), argc - 3, argv + 3, true);
    }
    if (argc == 3 && std::wcscmp(argv[1], L"shown") == 0) {
        ShownSearch search{argv[2], 0};
        EnumWindows(PrintIfShown, reinterpret_cast<LPARAM>(&search));
        return search.found ? 0 : 1;
    }
    if (argc == 7 && std::wcscmp(argv[1], L"tray") == 0) {
        HWND window = FindWindowW(argv[2], argv[3]);
        if (!window) return 1;
        return PostTrayEvent(window, argv[4], _wtoi(argv[5]), _wtoi(argv[6]));
    }
    if (argc != 4) {
        std::fprintf(stderr,
                     "usage: window-probe state|minimize|close|texts|shown-texts|parent CLASS "
                     "CAPTION, shown CLASS, or tray CLASS CAPTION EVENT X Y\n");
        return 2;
    }
    HWND window = FindWindowW(argv[2], argv[3]);
    if (!window) {
        std::printf("missing\n");
        return 1;
    }
    if (std::wcscmp(argv[1], L"minimize") == 0) {
        PostMessageW(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        return 0;
    }
    if (std::wcscmp(argv[1], L"close") == 0) {
        PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    }
    if (std::wcscmp(argv[1], L"texts") == 0) {
        EnumChildWindows(window, PrintChild, 0);
        return 0;
    }
    if (std::wcscmp(argv[1], L"parent") == 0) {
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        PrintParent(process);
        return 0;
    }
    if (std::wcscmp(argv[1], L"shown-texts") == 0) {
        EnumChildWindows(window, PrintShownChild, 0);
        return 0;
    }
    if (std::wcscmp(argv[1], L"state") != 0) return 2;
    if (!IsWindowVisible(window)) {
        std::printf(IsIconic(window) ? "hidden minimised\n" : "hidden\n");
    } else if (IsIconic(window)) {
        std::printf("minimised\n");
    } else {
        RECT r;
        GetWindowRect(window, &r);
        std::printf("visible %ld %ld %ld %ld\n", r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
    return 0;
}
