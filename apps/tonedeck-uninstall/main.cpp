// TonedeckUninstall: removes what TonedeckSetup installed. A program cannot delete its own
// file, so the installed copy hands the work to a copy of itself in the temporary folder,
// which removes the installed one and leaves itself to the next start of Windows.
//   TonedeckUninstall.exe                   asks, then starts the copy
//   TonedeckUninstall.exe /quiet            asks nothing, does the work itself once its own file
//                                           is moved out of the way, ends with the exit code
//   <copy> /Stage "<installed path>"        does the work

#include <windows.h>

#include <string>
#include <vector>

#include "apps/tonedeck-uninstall/shipped_files.h"
#include "common/audio_config.h"
#include "common/text.h"
#include "platform/win32/command_line.h"
#include "platform/win32/wide.h"
#include "platform/win32/win32_clock.h"
#include "platform/win32/win32_file_removal.h"
#include "platform/win32/win32_file_system.h"
#include "platform/win32/win32_processes.h"
#include "platform/win32/win32_profile_store.h"
#include "platform/win32/win32_registry.h"
#include "platform/win32/win32_service_manager.h"
#include "platform/win32/win32_shell.h"
#include "platform/win32/win32_system_info.h"
#include "setup/setup_switches.h"
#include "setup/uninstall.h"

namespace {

using namespace tonedeck;

struct Arguments {
    bool quiet = false;
    std::wstring stageOf;  // the installed uninstaller, when this is the working copy
    bool refused = false;  // a switch it does not know
};

// "/" or "-", any letter case, as TonedeckSetup takes its switches.
bool IsSwitch(const std::u16string& argument, std::u16string_view name) {
    return argument.size() > 1 && (argument[0] == u'/' || argument[0] == u'-') &&
           EqualsIgnoreCase(std::u16string_view(argument).substr(1), name);
}

Arguments ParseArguments() {
    Arguments parsed;
    const std::vector<std::u16string> arguments = CommandLineArguments();
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (IsSwitch(arguments[i], u"quiet")) {
            parsed.quiet = true;
        } else if (IsSwitch(arguments[i], u"Stage") && i + 1 < arguments.size()) {
            parsed.stageOf = ToWide(arguments[++i]);
        } else {
            parsed.refused = true;
        }
    }
    return parsed;
}

std::wstring DisplayName(const std::u16string& installedPath) {
    Win32ProfileStore profiles;
    const std::u16string folder = SplitProgramPath(installedPath).second;
    const std::u16string name = profiles.GetString(folder + kAudioConfigFileName, u"Uninstall",
                                                   u"UninstallDisplayName", u"Tonedeck", 256);
    return ToWide(name);
}

// Where this program's file goes out of the install folder; empty without a temporary folder.
std::wstring PathAside() {
    std::vector<wchar_t> temp(MAX_PATH + 1);
    const DWORD length = GetTempPathW(static_cast<DWORD>(temp.size()), temp.data());
    if (length == 0 || length >= temp.size()) return L"";
    return std::wstring(temp.data(), length) + L"TonedeckUninstall-" +
           std::to_wstring(GetCurrentProcessId()) + L".exe";
}

// The working copy in the temporary folder, started; false when it could not be made.
bool StartWorkingCopy(const std::wstring& installed, bool quiet) {
    const std::wstring copy = PathAside();
    if (copy.empty() || !CopyFileW(installed.c_str(), copy.c_str(), FALSE)) return false;
    std::wstring command =
        L"\"" + copy + L"\" /Stage \"" + installed + L"\"" + (quiet ? L" /Quiet" : L"");
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(copy.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &started)) {
        DeleteFileW(copy.c_str());
        return false;
    }
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    return true;
}

// `self` is where this program's file is now; it goes at the next start of Windows.
int Work(const std::wstring& installed, bool quiet, const std::u16string& self) {
    Win32FileSystem files;
    Win32FileRemoval removal;
    Win32ProfileStore profiles;
    Win32SystemInfo system;
    Win32Registry registry;
    Win32ServiceManager services;
    Win32Processes processes;
    Win32Shell shell;
    Win32Clock clock;
    const UninstallPorts ports{files,    removal,   profiles, system, registry,
                               services, processes, shell,    clock};
    const std::u16string installedPath = FromWide(installed);
    const std::wstring title = DisplayName(installedPath);
    const UninstallOutcome outcome =
        RunUninstall(ports, installedPath, sizeof(void*) == 8, ShippedDataFiles());

    if (self != installedPath) removal.RemoveAtReboot(self);

    std::wstring text;
    UINT icon = MB_ICONINFORMATION;
    switch (outcome.result) {
        case UninstallResult::kRemoved:
            text = title + L" was removed from this computer.";
            break;
        case UninstallResult::kRemovedAtReboot:
            text = title +
                   L" was removed. Some files are still in use; they go when Windows "
                   L"restarts.";
            break;
        case UninstallResult::kIncomplete:
            text = title + L" was removed, but some files could not be deleted.";
            icon = MB_ICONWARNING;
            break;
        case UninstallResult::kNotInstalled:
            text = L"No installation was found beside this program; nothing was removed.";
            icon = MB_ICONWARNING;
            break;
    }
    if (!quiet) MessageBoxW(nullptr, text.c_str(), title.c_str(), MB_OK | icon);
    return UninstallExitCode(outcome.result);
}

// Unattended, the caller waits for this process's exit code, so the work is done here. A
// running program's file can be moved, not deleted: it leaves the install folder first.
int WorkQuietly(const std::wstring& installed) {
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    const std::wstring aside = PathAside();
    if (aside.empty() ||
        !MoveFileExW(installed.c_str(), aside.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        return Work(installed, true, FromWide(installed));
    }
    const int code = Work(installed, true, FromWide(aside));
    // Nothing was installed here: the program goes back where it was found.
    if (code == kExitNotInstalled) MoveFileExW(aside.c_str(), installed.c_str(), 0);
    return code;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    const Arguments arguments = ParseArguments();
    if (arguments.refused) return kExitBadSwitch;
    if (!arguments.stageOf.empty()) {
        return Work(arguments.stageOf, arguments.quiet, ModuleFilePath());
    }

    const std::wstring installed = ToWide(ModuleFilePath());
    if (arguments.quiet) return WorkQuietly(installed);
    const std::wstring title = DisplayName(FromWide(installed));
    const std::wstring question = L"Remove " + title +
                                  L" and all of its parts from this computer?\n\nYour own "
                                  L"sound profiles and settings stay.";
    if (MessageBoxW(nullptr, question.c_str(), title.c_str(), MB_YESNO | MB_ICONQUESTION) !=
        IDYES) {
        return kExitCancelled;
    }
    if (StartWorkingCopy(installed, false)) return kExitDone;
    // No copy could be made: work in place; this program's own file goes at the next start.
    return Work(installed, false, FromWide(installed));
}
