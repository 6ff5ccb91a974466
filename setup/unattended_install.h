#pragma once
// TonedeckSetup /quiet and /passive: the wizard's own install sequence, driven without its
// windows. Nothing is asked and no box shows: what the wizard would show goes to the trace (and
// the log), and the outcome is the exit code.

#include <memory>
#include <optional>
#include <string>

#include "setup/main_form.h"
#include "setup/setup_log.h"
#include "setup/setup_switches.h"

namespace tonedeck {

// What an unattended run shows of its progress: nothing with /quiet, a bar with /passive.
// Called from the install worker.
class UnattendedProgress {
  public:
    virtual ~UnattendedProgress() = default;
    virtual void Progress(int position) = 0;
    virtual void Finished() = 0;  // the worker has ended
    virtual bool CancelRequested() = 0;
};

// /quiet: nothing shows.
class NoProgress : public UnattendedProgress {
  public:
    void Progress(int) override {}
    void Finished() override {}
    bool CancelRequested() override { return false; }
};

// /quiet: the worker runs on the calling thread.
class InlineLauncher : public WorkerLauncher {
  public:
    bool Launch(std::function<void()> work) override {
        work();
        return true;
    }
};

// The wizard window's part, with no window: texts are kept for the progress window, a box's
// text is traced instead.
class SilentWizardView : public WizardView {
  public:
    SilentWizardView(FileSystem& files, SystemInfo& trace) : files_(files), trace_(trace) {}
    // The package must carry its icon, as it must for the wizard.
    void LoadIcon(const std::u16string& iconPath) override;
    void SetAppTitle(const std::u16string&) override {}
    void SetTitle(const std::u16string& title) override { title_ = title; }
    void SetCaption(WizardControl control, const std::u16string& caption) override;
    void SetVisible(WizardControl, bool) override {}
    void SetEnabled(WizardControl, bool) override {}
    void SetLabelLook(WizardControl, const LabelLook&) override {}
    void Check(WizardControl) override {}
    void ShowPage(WizardPage) override {}
    void FocusNextButton() override {}
    void SetDefaultButton(WizardControl) override {}
    void SetLanguageItems(const std::vector<std::u16string>&) override {}
    void SelectLanguage(int index) override { selectedLanguage_ = index; }
    void SetProgress(int) override {}
    void ProcessPendingMessages() override {}
    void PlaceBackground(int, int, int, int) override {}
    void ShowError(const std::u16string& text) override;
    // Never asked unattended; the answer that changes nothing.
    bool AskYesNo(const std::u16string& text, const std::u16string& caption) override;
    void PostQuit() override { quitRequested_ = true; }
    void PostClose() override {}
    void CloseMainWindow() override {}

    bool quitRequested() const { return quitRequested_; }
    const std::u16string& title() const { return title_; }
    int selectedLanguage() const { return selectedLanguage_; }
    const std::u16string& installText() const { return installText_; }
    const std::u16string& cancelText() const { return cancelText_; }

  private:
    FileSystem& files_;
    SystemInfo& trace_;
    bool quitRequested_ = false;
    int selectedLanguage_ = -1;
    std::u16string title_;
    std::u16string installText_;
    std::u16string cancelText_;
};

class UnattendedInstall {
  public:
    // `log` is the /log file, already wrapped around the ports' system; null without /log.
    UnattendedInstall(const SetupPorts& ports, const SetupSwitches& switches,
                      WorkerLauncher& launcher, UnattendedProgress& progress, SetupLog* log);
    ~UnattendedInstall();

    // Everything before the machine changes: the log, the package, its device groups and the
    // language. An exit code when the run ends here.
    std::optional<int> Prepare(const std::u16string& programPath, bool programIs64Bit);
    // The install sequence, through the launcher.
    void Start();
    // Once the worker has ended: the exit code, Windows restarted first when that is needed
    // and allowed.
    int Finish();

    // For the progress window: the wizard's title, the chosen language's "Installing..." and
    // "Cancel".
    const std::u16string& Title() const { return view_.title(); }
    const std::u16string& InstallText() const { return view_.installText(); }
    const std::u16string& CancelText() const { return view_.cancelText(); }

  private:
    class Reporter;
    int Exit(int code);

    SetupPorts ports_;
    SetupSwitches switches_;
    WorkerLauncher& launcher_;
    SetupLog* log_;
    SilentWizardView view_;
    std::unique_ptr<Reporter> reporter_;
    std::unique_ptr<TMainForm> form_;
};

}  // namespace tonedeck
