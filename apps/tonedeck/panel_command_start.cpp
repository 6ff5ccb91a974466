#include "apps/tonedeck/panel_command_start.h"

#include <windows.h>

#include "apps/tonedeck/instance_lock.h"
#include "apps/tonedeck/parent_console.h"
#include "common/audio_config.h"
#include "panel/app/command_message.h"
#include "panel/app/load_command_places.h"
#include "panel/window/window_texts.h"
#include "platform/win32/win32_file_system.h"
#include "platform/win32/win32_profile_store.h"
#include "platform/win32/win32_system_info.h"

namespace tonedeck {

namespace {

// The panel answers once the device has taken the command; a panel that does not answer by then
// is hung or held up, and the start must not wait for ever in a script.
constexpr UINT kAnswerWaitMs = 10000;

// The folder the Save button puts profiles in, for "/load NAME" typed anywhere.
std::u16string SaveFolder(const AudioConfig& config) {
    Win32SystemInfo system;
    const auto profile = system.Environment(u"USERPROFILE");
    if (!profile || profile->empty()) return {};
    return *profile + u"\\" + config.InstallFolderName;
}

// `detail` gets what the console line says beside the outcome.
CommandOutcome HandOver(std::vector<std::u16string> arguments, const PanelCommand& command,
                        std::u16string& detail) {
    Win32ProfileStore profiles;
    Win32SystemInfo system;
    AudioConfig config;
    LoadAudioConfig(kAudioConfigFileName, ModuleFilePath(), ConfigReader::ControlPanel, profiles,
                    system, config);
    std::vector<std::u16string> places;
    if (command.kind == PanelCommand::Kind::Load) {
        // The panel runs in another folder than the console that typed the name.
        places = LoadCommandPlaces(command.file, FullPath(command.file), SaveFolder(config));
        Win32FileSystem files;
        arguments[1] = FindLoadCommandProfile(files, places).value_or(places.front());
    }
    HWND panel = RunningInstanceWindow(ApplicationTitle(config));
    if (!panel) return CommandOutcome::NoRunningPanel;
    if (command.kind == PanelCommand::Kind::Show) {
        // Only a process the user just started may hand the foreground on.
        DWORD process = 0;
        GetWindowThreadProcessId(panel, &process);
        AllowSetForegroundWindow(process);
    }
    std::vector<char16_t> message = EncodeCommandMessage(arguments);
    COPYDATASTRUCT data{kCommandMessageTag, static_cast<DWORD>(message.size() * sizeof(char16_t)),
                        message.data()};
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutW(panel, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data),
                             SMTO_ABORTIFHUNG, kAnswerWaitMs, &answer)) {
        return CommandOutcome::NotDone;
    }
    const CommandOutcome outcome =
        OutcomeOfAnswer(static_cast<intptr_t>(answer)).value_or(CommandOutcome::NotDone);
    if (command.kind == PanelCommand::Kind::Load) {
        detail = outcome == CommandOutcome::ProfileProblem && places.size() > 1
                     ? u"no profile at " + PlacesText(places)
                     : arguments[1];
    }
    return outcome;
}

}  // namespace

int RunPanelCommandStart(const std::vector<std::u16string>& arguments,
                         const CommandReading& reading) {
    CommandOutcome outcome = CommandOutcome::BadArgument;
    std::u16string detail;
    if (const auto* problem = std::get_if<CommandProblem>(&reading)) {
        detail = problem->reason;
    } else {
        outcome = HandOver(SeparatedArguments(arguments), std::get<PanelCommand>(reading), detail);
    }
    // Without a console (a shortcut, a macro pad) the exit code is all there is to say.
    WriteToConsole(CommandOutcomeLine(arguments, outcome, detail));
    return ExitCodeOf(outcome);
}

}  // namespace tonedeck
