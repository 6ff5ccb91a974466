// update-handler: stands in for Windows' update installer (wusa.exe), whose Wine version cannot
// take our stand-in package. The installer scenario puts it in the place of wusa.exe in the
// 64-bit system folder, and a copy as a user's own ".msu" handler that must never run.
//   update-handler PACKAGE   appends "PACKAGE|size in bytes" to update-handler.log beside
//                            itself, then registers the update as installed the way Windows'
//                            servicing stack does (a "Package_for_KB3033929~..." key in the
//                            64-bit registry view). Exit code 0; 1 when the package cannot be
//                            read, which a real update installer would refuse too.

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

constexpr wchar_t kPackagesKey[] =
    L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Component Based Servicing\\Packages\\"
    L"Package_for_KB3033929~31bf3856ad364e35~amd64~~6.1.1.17";

std::wstring LogPath() {
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring path = self;
    return path.substr(0, path.find_last_of(L'\\') + 1) + L"update-handler.log";
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) return 2;
    WIN32_FILE_ATTRIBUTE_DATA data{};
    const bool readable = GetFileAttributesExW(argv[1], GetFileExInfoStandard, &data) != 0;
    const unsigned long long size =
        readable ? (static_cast<unsigned long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow
                 : 0;
    if (FILE* log = _wfopen(LogPath().c_str(), L"a")) {
        std::fwprintf(log, L"%ls|%llu\n", argv[1], size);
        std::fclose(log);
    }
    if (!readable || size == 0) return 1;
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kPackagesKey, 0, nullptr, 0,
                        KEY_ALL_ACCESS | KEY_WOW64_64KEY, nullptr, &key,
                        nullptr) == ERROR_SUCCESS) {
        RegCloseKey(key);
    }
    return 0;
}
