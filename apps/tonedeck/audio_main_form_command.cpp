// Commands handed over by a second start ("Tonedeck.exe /preset 2"): checked, run in the panel's
// turn as its buttons are, and answered with their outcome.

#include <memory>

#include "apps/tonedeck/audio_main_form.h"
#include "panel/app/command_message.h"
#include "platform/win32/modal_scope.h"

namespace tonedeck {

LRESULT TAudioMainForm::ApplicationCopyData(LPARAM data) {
    // The main window's own handling: its after-event work (saving, the device side) follows.
    return Handle() ? SendMessageW(Handle(), WM_COPYDATA, 0, data)
                    : CommandAnswer(CommandOutcome::NotDone);
}

LRESULT TAudioMainForm::OnCommandMessage(const COPYDATASTRUCT* data) {
    const auto arguments =
        data ? DecodeCommandMessage(data->dwData, data->lpData, data->cbData) : std::nullopt;
    const auto reading = arguments ? ReadPanelCommand(*arguments) : std::nullopt;
    if (!reading || !std::holds_alternative<PanelCommand>(*reading)) {
        return CommandAnswer(CommandOutcome::BadArgument);
    }
    // A command that would have to wait for another input (a message box, a drag) is refused
    // rather than queued: its sender waits for what became of it. A box or dialog shown outside
    // an input (a failed /load's notice) is waiting for the user all the same.
    if (!constructed_ || state_ == FormState::Ending || panel_->Inputs().Running() ||
        panel_->Window().Dragging() || ModalScope::Showing()) {
        return CommandAnswer(CommandOutcome::NotDone);
    }
    auto outcome = std::make_shared<CommandOutcome>(CommandOutcome::NotDone);
    heldNotices_.emplace();
    ToPanel(InputKind::Command(), [this, outcome, command = std::get<PanelCommand>(*reading)] {
        *outcome = RunCommandNow(command);
    });
    const std::vector<std::u16string> notices = std::move(*heldNotices_);
    heldNotices_.reset();
    const LRESULT answer = CommandAnswer(*outcome);
    if (!notices.empty()) {
        // The sender is answered before a box waits for the user.
        ReplyMessage(answer);
        for (const std::u16string& notice : notices) ShowFileNotice(notice);
    }
    return answer;
}

CommandOutcome TAudioMainForm::RunCommandNow(const PanelCommand& command) {
    switch (command.kind) {
        case PanelCommand::Kind::Show:
            RestoreFromTray();
            return CommandOutcome::Done;
        case PanelCommand::Kind::Hide:
            HideToTray();
            return CommandOutcome::Done;
        default:
            break;
    }
    const CommandOutcome outcome = panel_->RunCommand(command);
    Redraw();
    return outcome;
}

}  // namespace tonedeck
