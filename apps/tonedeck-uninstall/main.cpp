// TonedeckUninstall: removes what TonedeckSetup installed. A program cannot delete its own
// file, so the installed copy hands the work to a copy of itself in a staging folder of its own
// that only administrators can write (setup/uninstall_staging.h), which removes the installed
// one and leaves itself and its folder to the next start of Windows.
//   TonedeckUninstall.exe                   asks, then starts the copy
//   TonedeckUninstall.exe /quiet            asks nothing, does the work itself once its own file
//                                           is moved to a staging folder, ends with the exit code
//   <copy> /Stage "<installed path>"        does the work

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "apps/tonedeck-uninstall/shipped_files.h"
#include "common/audio_config.h"
#include "common/command_switch.h"
#include "common/text.h"
#include "platform/win32/command_line.h"
#include "platform/win32/dll_search.h"
#include "platform/win32/wide.h"
#include "platform/win32/win32_clock.h"
#include "platform/win32/win32_file_operations.h"
#include "platform/win32/win32_file_removal.h"
#include "platform/win32/win32_file_system.h"
#include "platform/win32/win32_processes.h"
#include "platform/win32/win32_profile_store.h"
#include "platform/win32/win32_registry.h"
#include "platform/win32/win32_service_manager.h"
#include "platform/win32/win32_shell.h"
#include "platform/win32/win32_staging_area.h"
#include "platform/win32/win32_system_info.h"
#include "setup/setup_switches.h"
#include "setup/uninstall.h"
#include "setup/uninstall_staging.h"
#include "setup/uninstall_texts.h"

namespace {

using namespace tonedeck;

struct Arguments {
    bool quiet = false;
    std::wstring stageOf;  // the installed uninstaller, when this is the working copy
    bool refused = false;  // a switch it does not know
};

// Read as TonedeckSetup reads its switches; these two take no value in the same argument.
bool IsSwitch(const std::u16string& argument, std::u16string_view name) {
    const std::optional<CommandSwitch> given = ReadCommandSwitch(argument);
    return given && !given->value && EqualsIgnoreCase(given->name, name);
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

UninstallTexts TextsOf(const std::u16string& installedPath) {
    Win32FileSystem files;
    Win32ProfileStore profiles;
    return LoadUninstallTexts(files, profiles, installedPath);
}

// The working copy in a fresh staging folder, started; false when it could not be made.
bool StartWorkingCopy(const std::wstring& installed, bool quiet) {
    Win32StagingArea area;
    Win32FileOperations fileOps;
    Win32FileRemoval removal;
    const std::u16string installedPath = FromWide(installed);
    const auto staged = StageCopy(area, fileOps, removal, installedPath);
    if (!staged) return false;
    std::wstring command = ToWide(StagedCommandLine(*staged, installedPath, quiet));
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(ToWide(staged->program).c_str(), command.data(), nullptr, nullptr, FALSE, 0,
                        nullptr, nullptr, &startup, &started)) {
        removal.RemoveFile(staged->program);
        removal.RemoveFolder(staged->folder);
        return false;
    }
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    return true;
}

// `self` is where this program's file is now; when that is a staging folder, the file and the
// folder go at the next start of Windows.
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
    Win32StagingArea area;
    const UninstallPorts ports{files,    removal,   profiles, system, registry,
                               services, processes, shell,    clock};
    const std::u16string installedPath = FromWide(installed);
    const std::wstring title = DisplayName(installedPath);
    // Read before the work takes the language files away.
    const UninstallTexts texts = LoadUninstallTexts(files, profiles, installedPath);
    const UninstallOutcome outcome =
        RunUninstall(ports, installedPath, sizeof(void*) == 8, ShippedDataFiles());

    if (const auto staged = StagedProgramOf(area, self)) {
        LeaveStagingToReboot(removal, *staged);
    } else if (self != installedPath) {
        removal.RemoveAtReboot(self);
    }

    const UINT icon = outcome.result == UninstallResult::kRemoved ||
                              outcome.result == UninstallResult::kRemovedAtReboot
                          ? MB_ICONINFORMATION
                          : MB_ICONWARNING;
    if (!quiet) {
        const std::wstring text =
            ToWide(UninstallResultText(texts, outcome.result, FromWide(title)));
        MessageBoxW(nullptr, text.c_str(), title.c_str(), MB_OK | icon);
    }
    return UninstallExitCode(outcome.result);
}

// Unattended, the caller waits for this process's exit code, so the work is done here. A
// running program's file can be moved, not deleted: it leaves the install folder first.
int WorkQuietly(const std::wstring& installed) {
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    Win32StagingArea area;
    Win32FileRemoval removal;
    const auto staged = StageByMove(area, removal, FromWide(installed));
    if (!staged) return Work(installed, true, FromWide(installed));
    const int code = Work(installed, true, staged->program);
    // Nothing was installed here: the program goes back where it was found.
    if (code == kExitNotInstalled && area.MoveProgram(staged->program, FromWide(installed))) {
        removal.RemoveFolder(staged->folder);
    }
    return code;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    // Before anything can load a DLL: none from the folder it runs from.
    RestrictDllSearch();
    const Arguments arguments = ParseArguments();
    if (arguments.refused) return kExitBadSwitch;
    if (!arguments.stageOf.empty()) {
        return Work(arguments.stageOf, arguments.quiet, ModuleFilePath());
    }

    const std::wstring installed = ToWide(ModuleFilePath());
    if (arguments.quiet) return WorkQuietly(installed);
    const std::wstring title = DisplayName(FromWide(installed));
    const std::wstring question =
        ToWide(UninstallQuestion(TextsOf(FromWide(installed)), FromWide(title)));
    if (MessageBoxW(nullptr, question.c_str(), title.c_str(), MB_YESNO | MB_ICONQUESTION) !=
        IDYES) {
        return kExitCancelled;
    }
    if (StartWorkingCopy(installed, false)) return kExitDone;
    // No copy could be made: work in place; this program's own file goes at the next start.
    return Work(installed, false, FromWide(installed));
}
