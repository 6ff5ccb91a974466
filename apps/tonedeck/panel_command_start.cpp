#include "apps/tonedeck/panel_command_start.h"

#include <windows.h>

#include "apps/tonedeck/instance_lock.h"
#include "apps/tonedeck/parent_console.h"
#include "common/audio_config.h"
#include "panel/app/command_message.h"
#include "panel/window/window_texts.h"
#include "platform/win32/win32_profile_store.h"
#include "platform/win32/win32_system_info.h"

namespace tonedeck {

namespace {

// The panel answers once the device has taken the command; a panel that does not answer by then
// is hung or held up, and the start must not wait for ever in a script.
constexpr UINT kAnswerWaitMs = 10000;

CommandOutcome HandOver(std::vector<std::u16string> arguments, const PanelCommand& command) {
    // The panel runs in another folder than the console that typed the name.
    if (command.kind == PanelCommand::Kind::Load) arguments[1] = FullPath(arguments[1]);
    Win32ProfileStore profiles;
    Win32SystemInfo system;
    AudioConfig config;
    LoadAudioConfig(kAudioConfigFileName, ModuleFilePath(), ConfigReader::ControlPanel, profiles,
                    system, config);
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
    return OutcomeOfAnswer(static_cast<intptr_t>(answer)).value_or(CommandOutcome::NotDone);
}

}  // namespace

int RunPanelCommandStart(const std::vector<std::u16string>& arguments,
                         const CommandReading& reading) {
    CommandOutcome outcome = CommandOutcome::BadArgument;
    std::u16string detail;
    if (const auto* problem = std::get_if<CommandProblem>(&reading)) {
        detail = problem->reason;
    } else {
        outcome = HandOver(arguments, std::get<PanelCommand>(reading));
    }
    // Without a console (a shortcut, a macro pad) the exit code is all there is to say.
    WriteToConsole(CommandOutcomeLine(arguments, outcome, detail));
    return ExitCodeOf(outcome);
}

}  // namespace tonedeck
