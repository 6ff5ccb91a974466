/*
 * Runs the wizard's own form without its windows and turns its outcome into an exit code.
 * SilentWizardView takes the window's calls: it keeps the title, two captions and the selected
 * language, and traces error boxes and questions. Reporter passes the worker's progress and finish
 * messages to an UnattendedProgress. Prepare must return nullopt before Start is called, because
 * it builds form_, shows it and picks the language. Finish then reads the form's result, maps it
 * to the code, and starts the panel or requests a reboot.
 */
#include "setup/unattended_install.h"

#include <algorithm>

#include "common/audio_config.h"
#include "common/text.h"
#include "setup/install_outcome.h"
#include "setup/setup_error.h"

namespace tonedeck {

void SilentWizardView::LoadIcon(const std::u16string& iconPath) {
    // Only the file's presence is checked. If this SetupError arises while the form is being
    // built, Prepare catches it and ends with kExitFailed.
    if (!files_.FileExists(iconPath)) throw SetupError(u"The icon cannot be loaded: " + iconPath);
}

void SilentWizardView::SetCaption(WizardControl control, const std::u16string& caption) {
    // Only these two captions are kept, because they feed InstallText and CancelText for the
    // progress window. Captions of other controls are dropped.
    if (control == WizardControl::kInstallLabel) installText_ = caption;
    if (control == WizardControl::kCancelBitBtn) cancelText_ = caption;
}

void SilentWizardView::ShowError(const std::u16string& text) {
    trace_.Trace(u"***** " + text + u" *****\n");
}

bool SilentWizardView::AskYesNo(const std::u16string& text, const std::u16string& caption) {
    // The question and its caption are traced, so the log shows what was answered "no" without
    // asking.
    trace_.Trace(u"***** Not asked: " + caption + u": " + text + u" *****\n");
    return false;
}

// The worker's side: progress to the bar, no box (the form traces its text), no sound.
class UnattendedInstall::Reporter : public InstallReporter {
  public:
    explicit Reporter(UnattendedProgress& progress) : progress_(progress) {}
    void Post(const SetupMessage& message) override {
        // For a progress message, wParam carries the bar position.
        if (message.message == kWmSetupProgress)
            progress_.Progress(static_cast<int>(message.wParam));
        if (message.message == kWmSetupFinished) progress_.Finished();
    }
    void ShowMessage(const std::u16string&, const std::u16string&) override {}
    void Beep(uint32_t, uint32_t) override {}
    // With /quiet, NoProgress answers false, so the install can't be cancelled.
    bool CancelRequested() override { return progress_.CancelRequested(); }

  private:
    UnattendedProgress& progress_;
};

// view_ and *reporter_ are handed to form_ by reference. form_ is declared last, so it is
// destroyed first and never outlives them.
UnattendedInstall::UnattendedInstall(const SetupPorts& ports, const SetupSwitches& switches,
                                     WorkerLauncher& launcher, UnattendedProgress& progress,
                                     SetupLog* log)
    : ports_(ports),
      switches_(switches),
      launcher_(launcher),
      log_(log),
      view_(ports.files, ports.system),
      reporter_(std::make_unique<Reporter>(progress)) {}

// Defined here rather than in the header because Reporter is complete only in this file, and
// unique_ptr<Reporter> needs the complete type to delete it.
UnattendedInstall::~UnattendedInstall() = default;

int UnattendedInstall::Exit(int code) { return TraceExitCode(ports_.system, code); }

std::optional<int> UnattendedInstall::Prepare(const std::u16string& programPath,
                                              bool programIs64Bit) {
    const std::u16string mode =
        switches_.ui == SetupUi::kPassive ? u"TonedeckSetup /passive" : u"TonedeckSetup /quiet";
    // When the log can't start, the run ends with kExitLogFailed before the package is looked at.
    if (log_ && !log_->Start(u"==> " + mode + u"\n")) return kExitLogFailed;
    if (!log_) ports_.system.Trace(u"==> " + mode + u"\n");

    // The configuration must sit in the same folder as the setup program.
    const std::u16string config = SplitProgramPath(programPath).second + kAudioConfigFileName;
    if (!ports_.files.FileExists(config)) {
        ports_.system.Trace(u"***** The package has no " + config + u" *****\n");
        return Exit(kExitFailed);
    }
    try {
        form_ = std::make_unique<TMainForm>(ports_, view_, *reporter_, launcher_, programPath,
                                            programIs64Bit);
    } catch (const SetupError& error) {
        view_.ShowError(error.text());
        return Exit(kExitFailed);
    }
    // If the form posts a quit while it starts, for example over a package it rejects, the run
    // ends as failed.
    form_->FormShow(0, 0);
    if (view_.quitRequested()) return Exit(kExitFailed);
    // Without /lang, the language the wizard shows selected, as if its Next were pressed.
    int index = view_.selectedLanguage();
    // The /lang value is matched case-insensitively against the form's language folders, and its
    // position becomes the index. For example, folders {English, German} with /lang german give
    // index 1.
    if (switches_.language) {
        const auto& folders = form_->languageFolders();
        const auto given = std::find_if(folders.begin(), folders.end(), [this](const auto& folder) {
            return EqualsIgnoreCase(folder, *switches_.language);
        });
        if (given == folders.end()) {
            ports_.system.Trace(u"***** Not a language of this package: " + *switches_.language +
                                u" *****\n");
            return Exit(kExitBadSwitch);
        }
        index = static_cast<int>(given - folders.begin());
    }
    // The index stays -1 when there is no /lang and the form never selected a language; the combo
    // box is then left as it is.
    if (index >= 0) form_->ComboBoxChange(index);
    return std::nullopt;
}

// Presses Next as the wizard would. The launcher decides whether the install runs on this thread
// or on a worker.
void UnattendedInstall::Start() { form_->NextBitBtnClick(); }

int UnattendedInstall::Finish() {
    const InstallResult result = form_->Result();
    // A restart happens only when the install needs one and /norestart wasn't given.
    const bool restartNow =
        result == InstallResult::kInstalledRestartNeeded && !switches_.noRestart;
    if (result == InstallResult::kInstalledRestartNeeded) {
        ports_.system.Trace(
            restartNow ? u"##### Windows restarts now #####\n"
                       : u"##### Windows must restart; /norestart leaves that to you #####\n");
    }
    // A failed log is passed on so that it can affect the exit code.
    const int code = InstallExitCode(result, restartNow, log_ && log_->Failed());
    // Installed and Windows stays up: the panel starts as after the wizard's Finish, as the
    // signed-in user, or else at the next logon.
    const bool installed =
        result == InstallResult::kInstalled || result == InstallResult::kInstalledRestartNeeded;
    if (installed && !restartNow) form_->StartControlPanel();
    Exit(code);
    // The code is traced first, so the trace is complete before the reboot request.
    if (restartNow) ports_.processes.RequestReboot();
    return code;
}

}  // namespace tonedeck
