// A day of use, fast: drives a running panel (TAudioMainForm "TonedeckApp") through messages as
// its own window would receive them, and reads the counts that show a leak.
//   long-day counts                       "handles H gdi G user U" of the panel's process (Wine
//                                         counts no GDI and USER objects: 0 there)
//   long-day pages N X,Y [X,Y...]         N clicks, in turn on the given client points
//   long-day switches N                   N skin switches, each with a language switch
//   long-day plugs N                      N unplug and plug cycles of TonedeckSim's device
// Every message is sent, not posted, so each one has been handled when the next goes.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "apps/tonedeck-sim/sim_device_side.h"
#include "apps/tonedeck/window_ids.h"

namespace {

// The items of the Language and Skin sub-menus in the shipped package (Deutsch, English,
// Francais; Graphite, Porcelain).
constexpr int kShippedLanguages = 3;
constexpr int kShippedSkins = 2;

HWND g_panel = nullptr;

bool Send(UINT message, WPARAM wParam, LPARAM lParam) {
    DWORD_PTR result = 0;
    if (SendMessageTimeoutW(g_panel, message, wParam, lParam, SMTO_ABORTIFHUNG, 30000, &result)) {
        return true;
    }
    std::fwprintf(stderr, L"long-day: message %u was not handled (error %lu)\n", message,
                  GetLastError());
    return false;
}

// What NtQuerySystemInformation(SystemHandleInformation) lists: every open handle of the system
// with its owner. Wine's GetProcessHandleCount does not count another process's handles; this does.
struct SystemHandleEntry {
    ULONG ownerPid;
    BYTE objectType;
    BYTE flags;
    USHORT value;
    PVOID object;
    ACCESS_MASK access;
};
struct SystemHandleList {
    ULONG count;
    SystemHandleEntry entries[1];
};
constexpr ULONG kSystemHandleInformation = 16;
constexpr LONG kInfoLengthMismatch = static_cast<LONG>(0xC0000004);

bool OpenHandles(DWORD processId, DWORD& count) {
    using Query = LONG(WINAPI*)(ULONG, PVOID, ULONG, PULONG);
    const auto query = reinterpret_cast<Query>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQuerySystemInformation")));
    if (!query) return false;
    std::vector<BYTE> buffer(1 << 16);
    LONG status = 0;
    for (int tries = 0; tries < 16; ++tries) {
        ULONG needed = 0;
        status = query(kSystemHandleInformation, buffer.data(), static_cast<ULONG>(buffer.size()),
                       &needed);
        if (status != kInfoLengthMismatch) break;
        buffer.resize(std::max<std::size_t>(buffer.size() * 2, needed + 4096));
    }
    if (status < 0) return false;
    const auto* list = reinterpret_cast<const SystemHandleList*>(buffer.data());
    count = 0;
    for (ULONG i = 0; i < list->count; ++i) {
        if (list->entries[i].ownerPid == processId) ++count;
    }
    return true;
}

int Counts() {
    DWORD processId = 0;
    GetWindowThreadProcessId(g_panel, &processId);
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, processId);
    if (!process) {
        std::fwprintf(stderr, L"long-day: cannot open the panel's process (error %lu)\n",
                      GetLastError());
        return 1;
    }
    DWORD handles = 0;
    const bool counted = OpenHandles(processId, handles);
    const DWORD gdi = GetGuiResources(process, GR_GDIOBJECTS);
    const DWORD user = GetGuiResources(process, GR_USEROBJECTS);
    CloseHandle(process);
    if (!counted) {
        std::fwprintf(stderr, L"long-day: no handle count (error %lu)\n", GetLastError());
        return 1;
    }
    std::wprintf(L"handles %lu gdi %lu user %lu\n", handles, gdi, user);
    return 0;
}

int Pages(int count, int pointCount, wchar_t** points) {
    for (int i = 0; i < count; ++i) {
        int x = 0;
        int y = 0;
        if (std::swscanf(points[i % pointCount], L"%d,%d", &x, &y) != 2) return 2;
        const LPARAM at = MAKELPARAM(x, y);
        if (!Send(WM_MOUSEMOVE, 0, at) || !Send(WM_LBUTTONDOWN, MK_LBUTTON, at) ||
            !Send(WM_LBUTTONUP, 0, at)) {
            return 1;
        }
    }
    return 0;
}

int Switches(int count) {
    for (int i = 0; i < count; ++i) {
        if (!Send(WM_COMMAND, tonedeck::kSkinMenuFirstId + (i + 1) % kShippedSkins, 0) ||
            !Send(WM_COMMAND, tonedeck::kLanguageMenuFirstId + (i + 1) % kShippedLanguages, 0)) {
            return 1;
        }
    }
    return 0;
}

int Plugs(int count) {
    const UINT plug = RegisterWindowMessageW(tonedeck::kSimPlugMessageName);
    for (int i = 0; i < count; ++i) {
        if (!Send(plug, 0, 0) || !Send(plug, 1, 0)) return 1;
    }
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) return 2;
    g_panel = FindWindowW(L"TAudioMainForm", L"TonedeckApp");
    if (!g_panel) {
        std::fwprintf(stderr, L"long-day: no panel window\n");
        return 1;
    }
    const std::wstring command = argv[1];
    if (command == L"counts") return Counts();
    if (argc < 3) return 2;
    const int count = _wtoi(argv[2]);
    if (command == L"pages" && argc > 3) return Pages(count, argc - 3, argv + 3);
    if (command == L"switches") return Switches(count);
    if (command == L"plugs") return Plugs(count);
    return 2;
}
