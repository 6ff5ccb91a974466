// TonedeckSetup: the installer wizard, or with /quiet or /passive the same installation
// unattended (see the README for the switches and exit codes).

// clang-format off
#include <windows.h>
#include <commctrl.h>
// clang-format on

#include "apps/tonedeck-setup/background_window.h"
#include "apps/tonedeck-setup/install_worker.h"
#include "apps/tonedeck-setup/progress_window.h"
#include "apps/tonedeck-setup/wizard_window.h"
#include "platform/win32/command_line.h"
#include "platform/win32/console_output.h"
#include "platform/win32/dll_search.h"
#include "platform/win32/function_lookup.h"
#include "platform/win32/wide.h"
#include "platform/win32/win32_clock.h"
#include "platform/win32/win32_device_tree.h"
#include "platform/win32/win32_errors.h"
#include "platform/win32/win32_file_operations.h"
#include "platform/win32/win32_file_system.h"
#include "platform/win32/win32_io_control.h"
#include "platform/win32/win32_payloads.h"
#include "platform/win32/win32_processes.h"
#include "platform/win32/win32_profile_store.h"
#include "platform/win32/win32_registry.h"
#include "platform/win32/win32_service_manager.h"
#include "platform/win32/win32_shell.h"
#include "platform/win32/win32_system_info.h"
#include "setup/install_outcome.h"
#include "setup/main_form.h"
#include "setup/setup_error.h"
#include "setup/setup_log.h"
#include "setup/setup_switches.h"
#include "setup/unattended_install.h"

namespace {

// The common controls (version 6, which the manifest asks for) are loaded here by name, after the
// search is restricted, rather than imported: they load more DLLs as they start (uxtheme under
// Wine), which then come from the system folder only. By name, not by System32 path: a full path
// bypasses the manifest's side-by-side redirection and gives version 5; the restricted search
// still never looks in the program's folder.
void StartCommonControls() {
    using InitFn = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
    const auto init =
        tonedeck::LookupFunction<InitFn>(LoadLibraryW(L"comctl32.dll"), "InitCommonControlsEx");
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS};
    if (init) init(&controls);
}

int RunLoop(HWND wizard) {
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (wizard && IsWindow(wizard) && IsDialogMessageW(wizard, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}

constexpr bool kProgramIs64Bit = sizeof(void*) == 8;

// No box may show: whatever ends the run goes to the trace and the exit code.
int RunUnattended(const tonedeck::SetupPorts& ports, const tonedeck::SetupSwitches& switches,
                  tonedeck::SetupLog* log, const std::u16string& programPath) {
    using namespace tonedeck;
    // Nor may Windows put up its own: a drive without a disk, a crash.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    try {
        if (switches.ui == SetupUi::kQuiet) {
            NoProgress nothing;
            InlineLauncher launcher;
            UnattendedInstall run(ports, switches, launcher, nothing, log);
            if (const auto ended = run.Prepare(programPath, kProgramIs64Bit)) return *ended;
            run.Start();
            return run.Finish();
        }
        ProgressWindow window;
        ThreadLauncher launcher;
        UnattendedInstall run(ports, switches, launcher, window, log);
        if (const auto ended = run.Prepare(programPath, kProgramIs64Bit)) return *ended;
        if (!window.Create(run.Title(), run.InstallText(), run.CancelText())) {
            ports.system.Trace(u"***** The progress window cannot be made *****\n");
            return kExitFailed;
        }
        run.Start();
        window.RunUntilFinished();
        while (launcher.Running()) Sleep(10);
        return run.Finish();
    } catch (...) {
        ports.system.Trace(u"***** " + CurrentExceptionText() + u" *****\n");
        return kExitFailed;
    }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    // Before anything can load a DLL: none planted beside the installer (a downloads folder).
    tonedeck::RestrictDllSearch();
    using namespace tonedeck;
    const SwitchParse parse = ParseSetupSwitches(CommandLineArguments());
    if (!parse.switches) {
        OutputDebugStringW(ToWide(u"***** TonedeckSetup: " + parse.problem + u" *****\n").c_str());
        return kExitBadSwitch;
    }
    const SetupSwitches& switches = *parse.switches;
    if (switches.help) {
        const std::u16string usage = SetupUsageText();
        if (!WriteToConsole(usage)) ShowMessageBox(nullptr, u"TonedeckSetup", usage, MB_OK);
        return kExitDone;
    }
    StartCommonControls();

    Win32FileSystem files;
    Win32FileOperations fileOps;
    Win32ProfileStore profiles;
    Win32SystemInfo system;
    Win32Registry registry;
    Win32ServiceManager services;
    Win32Processes processes;
    Win32Payloads payloads;
    Win32Shell shell;
    Win32DeviceTree devices;
    Win32IoControl io;
    Win32Clock clock;
    std::optional<SetupLog> log;
    if (switches.logFile) log.emplace(system, files, *switches.logFile);
    SystemInfo& traced = log ? static_cast<SystemInfo&>(*log) : system;
    const SetupPorts ports{files,     fileOps,  profiles, traced,  registry, services,
                           processes, payloads, shell,    devices, io,       clock};
    const std::u16string programPath = ModuleFilePath();
    if (switches.ui != SetupUi::kWizard) {
        return RunUnattended(ports, switches, log ? &*log : nullptr, programPath);
    }
    if (log && !log->Start(u"==> TonedeckSetup\n")) {
        ShowErrorBox(nullptr, u"TonedeckSetup",
                     u"The log file cannot be written: " + *switches.logFile);
        return kExitLogFailed;
    }

    ThreadLauncher launcher;
    int exitCode = kExitFailed;
    try {
        TBackgroundForm backgroundForm(profiles, traced, programPath, GetSystemMetrics(SM_CXSCREEN),
                                       GetSystemMetrics(SM_CYSCREEN));
        BackgroundWindow background;
        background.Create(backgroundForm.placement());
        WizardWindow wizard;
        wizard.Create(background.Handle());
        WindowReporter reporter(wizard.Handle());
        TMainForm form(ports, wizard, reporter, launcher, programPath, kProgramIs64Bit);
        wizard.Attach(form, backgroundForm.placement().width, backgroundForm.placement().height);
        background.OnShowWizard([&wizard] { wizard.Show(); });

        background.Show();
        backgroundForm.FormShow(background);
        RunLoop(wizard.Handle());
        exitCode = form.EndWizard(log && log->Failed());
        // Cancel may end the program while a step runs: the worker still uses the form.
        if (launcher.Running()) ExitProcess(static_cast<UINT>(exitCode));
    } catch (const SetupError& error) {
        // The windows are gone by now and their end asked the loop to stop.
        traced.Trace(u"***** " + error.text() + u" *****\n");
        ShowErrorBox(nullptr, u"TonedeckSetup", error.text());
        exitCode = TraceExitCode(traced, kExitFailed);
    } catch (...) {
        traced.Trace(u"***** " + CurrentExceptionText() + u" *****\n");
        ShowErrorBox(nullptr, u"TonedeckSetup", CurrentExceptionText());
        exitCode = TraceExitCode(traced, kExitFailed);
    }
    return exitCode;
}
