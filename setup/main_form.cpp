#include "setup/main_form.h"

#include "common/profile_io.h"
#include "common/user_file.h"
#include "setup/config_names.h"
#include "setup/language_list.h"
#include "setup/panel_start.h"
#include "setup/payload_files.h"
#include "setup/setup_error.h"
#include "setup/setup_trace.h"

namespace tonedeck {

namespace {

SystemFacts StartUp(const SetupPorts& ports, bool programIs64Bit) {
    ports.system.Trace(u"\n");
    TraceMethod(ports.system, u"TMainForm::TMainForm");
    return TakeSystemFacts(ports.system, ports.payloads, programIs64Bit);
}

std::u16string Quoted(const std::u16string& path) { return u"\"" + path + u"\""; }

struct LabelBinding {
    SetupLabel label;
    WizardControl control;
};

constexpr LabelBinding kCaptionOnly[] = {
    {SetupLabel::kBackBtn, WizardControl::kBackBitBtn},
    {SetupLabel::kNextBtn, WizardControl::kNextBitBtn},
    {SetupLabel::kFinishBtn, WizardControl::kFinishBitBtn},
    {SetupLabel::kCancelBtn, WizardControl::kCancelBitBtn},
    {SetupLabel::kRebootRadioBtn, WizardControl::kRebootRadioButton},
    {SetupLabel::kNoRebootRadioBtn, WizardControl::kNoRebootRadioButton},
};

constexpr LabelBinding kLabels[] = {
    {SetupLabel::kSelectLang, WizardControl::kSelectLangLabel},
    {SetupLabel::kVersion, WizardControl::kVersionLabel},
    {SetupLabel::kAudioExt, WizardControl::kAudioExtLabel},
    {SetupLabel::kInstall, WizardControl::kInstallLabel},
    {SetupLabel::kReboot, WizardControl::kRebootLabel},
};

}  // namespace

TMainForm::TMainForm(const SetupPorts& ports, WizardView& view, InstallReporter& reporter,
                     WorkerLauncher& launcher, const std::u16string& programPath,
                     bool programIs64Bit)
    : ports_(ports),
      view_(view),
      reporter_(reporter),
      launcher_(launcher),
      facts_(StartUp(ports, programIs64Bit)),
      system_(ports.system, facts_.is64BitWindows),
      usbMatcher_(ports.files),
      hidMatcher_(ports.files) {
    LoadAudioConfig(kAudioConfigFileName, programPath, ConfigReader::Installer, ports_.profiles,
                    system_, config_);
    // Before any of them is joined to a path, and before anything is written.
    if (auto refused = RefusedConfigName(config_, ports_.profiles, ports_.files)) {
        throw SetupError(*refused);
    }

    view_.LoadIcon(config_.AppDir + config_.InstallIconFileName);
    view_.SetAppTitle(config_.InstallAppTitle);

    // Quoted, so a path with spaces cannot name another program.
    const std::u16string uninstaller =
        config_.InstallFolderPath + config_.UninstallFileName + u".exe";
    uninstall_ = {config_.UninstallDisplayName, Quoted(uninstaller), Quoted(uninstaller),
                  facts_.setupVersion, config_.Publisher};
}

std::u16string TMainForm::Caption(SetupLabel label) const {
    return labels_[static_cast<std::size_t>(label)].caption;
}

std::u16string TMainForm::Text(SetupLabel label) const {
    const std::u16string caption = Caption(label);
    return caption.empty() ? std::u16string(SetupLabelFallback(label)) : caption;
}

void TMainForm::FormShow(int backgroundWidth, int backgroundHeight) {
    TraceMethod(system_, u"TMainForm::FormShow");
    view_.PlaceBackground(0, 0, backgroundWidth, backgroundHeight);

    // Both groups must load before the wizard shows; they are published once the user confirms.
    const std::u16string configFile = config_.AppDir + kAudioConfigFileName;
    if (usbMatcher_.LoadGroup(configFile, kUsbGroupSection) != kGroupLoaded ||
        hidMatcher_.LoadGroup(configFile, kHidGroupSection) != kGroupLoaded) {
        packageRefused_ = true;
        system_.Trace(u"***** The device-ID groups of " + configFile + u" do not load *****\n");
        view_.PostQuit();
        return;
    }

    page_ = WizardPage::kLanguage;
    view_.ShowPage(page_);
    view_.FocusNextButton();

    try {
        FillLanguageList(ReadDefaultLanguage());
        if (chosenLanguage_) LoadSetupLabels(*chosenLanguage_);
        ApplySetupLabels();
    } catch (const SetupError& error) {
        view_.ShowError(error.text());
    }
}

std::u16string TMainForm::ReadDefaultLanguage() {
    // Only files administrators write: never the user's own, which this elevated program leaves
    // to the control panel. Whatever it says is only offered when it is a language listed.
    const std::u16string installed = config_.InstallFolderPath + kAudioConfigFileName;
    const std::u16string file =
        ports_.files.FileExists(installed) ? installed : config_.AppDir + kAudioConfigFileName;
    const auto language =
        ReadUserDocument(ports_.files, file).Value(u"Language", u"DefaultLanguage");
    return language ? language->substr(0, kProfileBufferChars - 1) : std::u16string();
}

int TMainForm::FillLanguageList(const std::u16string& current) {
    view_.SelectLanguage(-1);
    const LanguageList list = BuildLanguageList(ports_.files, ports_.profiles, config_.AppDir,
                                                config_.LanguageFolderName, current);
    languageFolders_ = list.folderNames;
    view_.SetLanguageItems(list.displayNames);
    chosenLanguage_.reset();
    if (list.selected >= 0) {
        view_.SelectLanguage(list.selected);
        chosenLanguage_ = languageFolders_[static_cast<std::size_t>(list.selected)];
    }
    return static_cast<int>(list.displayNames.size());
}

void TMainForm::LoadSetupLabels(const std::u16string& language) {
    const std::u16string ini =
        config_.AppDir + config_.LanguageFolderName + u"\\" + language + u"\\Language.ini";
    LoadSetupLabelEntries(ports_.profiles, ini, labels_);
    UpdateTitle();
}

void TMainForm::UpdateTitle() {
    view_.SetTitle(Caption(SetupLabel::kTitle) + u" (V" + facts_.setupVersion + u")");
}

void TMainForm::ApplySetupLabels() {
    for (const LabelBinding& binding : kCaptionOnly) {
        view_.SetCaption(binding.control, Caption(binding.label));
    }
    for (const LabelBinding& binding : kLabels) {
        const SetupLabelEntry& entry = labels_[static_cast<std::size_t>(binding.label)];
        const bool hidden = entry.caption.empty() || entry.caption == u"(null)";
        view_.SetVisible(binding.control, !hidden);
        if (!hidden) view_.SetCaption(binding.control, entry.caption);
        view_.SetLabelLook(binding.control,
                           LabelLook{entry.upColor, entry.fontName, entry.fontSize, entry.left,
                                     entry.top, entry.width, entry.height});
    }
    UpdateTitle();
}

void TMainForm::ComboBoxChange(int selectedIndex) {
    if (selectedIndex < 0 || static_cast<std::size_t>(selectedIndex) >= languageFolders_.size()) {
        return;
    }
    const std::u16string language = languageFolders_[static_cast<std::size_t>(selectedIndex)];
    try {
        LoadSetupLabels(language);
        ApplySetupLabels();
        chosenLanguage_ = language;
    } catch (const SetupError& error) {
        view_.ShowError(error.text());
    }
}

void TMainForm::NextBitBtnClick() {
    if (page_ != WizardPage::kLanguage) return;
    ConfirmChoices();
    page_ = WizardPage::kInstall;
    view_.ShowPage(page_);
    view_.SetEnabled(WizardControl::kBackBitBtn, false);
    view_.SetEnabled(WizardControl::kNextBitBtn, false);
    launcher_.Launch([this] { InstallThread(); });
}

void TMainForm::BackBitBtnClick() {
    if (page_ == WizardPage::kLanguage) return;
    page_ = page_ == WizardPage::kFinish ? WizardPage::kInstall : WizardPage::kLanguage;
    view_.ShowPage(page_);
    view_.SetEnabled(WizardControl::kBackBitBtn, false);
    view_.SetEnabled(WizardControl::kNextBitBtn, true);
}

void TMainForm::OnSetupMessage(const SetupMessage& message) {
    if (message.message == kWmSetupProgress) {
        view_.SetProgress(static_cast<int>(message.wParam));
        view_.ProcessPendingMessages();
        return;
    }
    if (message.message == kWmSetupFinished) ShowFinishPage();
}

InstallResult TMainForm::Result() const {
    if (packageRefused_) return InstallResult::kFailed;
    if (userCancelled_ || installCancelled_.load() || page_ == WizardPage::kLanguage) {
        return InstallResult::kCancelled;
    }
    if (installSucceeded_.load() != 1) return InstallResult::kFailed;
    return restartNeeded_.load() ? InstallResult::kInstalledRestartNeeded
                                 : InstallResult::kInstalled;
}

// The page tells how the run ended: a restart is offered only where one is needed, and a
// failure is never worded as a completed installation.
void TMainForm::ShowFinishPage() {
    page_ = WizardPage::kFinish;
    view_.ShowPage(page_);
    const InstallResult result = Result();
    const bool offerRestart = result == InstallResult::kInstalledRestartNeeded;
    std::u16string text = Caption(SetupLabel::kReboot);
    if (result == InstallResult::kInstalled) text = Text(SetupLabel::kInstalled);
    if (result == InstallResult::kFailed) {
        text = Text(SetupLabel::kNotInstalled) + u" " + FailureHelp();
    }
    const bool hidden = text.empty() || text == u"(null)";
    view_.SetVisible(WizardControl::kRebootLabel, !hidden);
    if (!hidden) view_.SetCaption(WizardControl::kRebootLabel, text);
    view_.Check(offerRestart ? WizardControl::kRebootRadioButton
                             : WizardControl::kNoRebootRadioButton);
    view_.SetVisible(WizardControl::kRebootRadioButton, offerRestart);
    view_.SetVisible(WizardControl::kNoRebootRadioButton, offerRestart);
    view_.SetEnabled(WizardControl::kBackBitBtn, false);
    view_.SetEnabled(WizardControl::kNextBitBtn, false);
    view_.SetEnabled(WizardControl::kCancelBitBtn, false);
    view_.SetEnabled(WizardControl::kFinishBitBtn, true);
    view_.SetVisible(WizardControl::kNextBitBtn, false);
    view_.SetVisible(WizardControl::kCancelBitBtn, false);
    view_.SetDefaultButton(WizardControl::kFinishBitBtn);

    system_.Trace(u"##### Finish page: " + (hidden ? std::u16string() : text) + u" #####\n");
    if (offerRestart) {
        system_.Trace(u"##### Finish page offers: " + Caption(SetupLabel::kRebootRadioBtn) +
                      u" (checked), " + Caption(SetupLabel::kNoRebootRadioBtn) + u" #####\n");
    } else {
        system_.Trace(u"##### Finish page offers no restart #####\n");
    }
}

std::u16string TMainForm::AppProgramPath() const {
    return config_.InstallFolderPath + config_.APPFileName + u".exe";
}

void TMainForm::FinishBitBtnClick(bool rebootChecked) {
    const InstallResult result = Result();
    if (rebootChecked && result == InstallResult::kInstalledRestartNeeded) {
        system_.Trace(u"##### Finish: " + Caption(SetupLabel::kRebootRadioBtn) +
                      u"; Windows restarts #####\n");
        restartChosen_ = true;
        ports_.processes.RequestReboot();
    } else if (result == InstallResult::kInstalled ||
               result == InstallResult::kInstalledRestartNeeded) {
        system_.Trace(u"##### Finish: the control panel starts #####\n");
        if (StartControlPanel() == PanelStart::kNotStarted) view_.ShowError(kPanelNotStartedText);
    } else {
        // What failed may be the panel or what it needs; it starts at the next logon where
        // it was installed.
        system_.Trace(u"##### Finish: the control panel is not started #####\n");
    }
    view_.PostClose();
}

PanelStart TMainForm::StartControlPanel() {
    return StartPanelUnelevated(ports_.processes, system_, AppProgramPath());
}

int TMainForm::EndWizard(bool logFailed) {
    return TraceExitCode(system_, InstallExitCode(Result(), restartChosen_, logFailed));
}

// Next is where the user confirms: nothing of the machine changes earlier, so a cancelled
// wizard leaves it as it found it. The chosen language goes into the install folder's
// configuration with the other files; the user's own files are the panel's to write.
void TMainForm::ConfirmChoices() {
    ExportDeviceIdGroup(ports_.registry, usbMatcher_, kUsbGroupName);
    ExportDeviceIdGroup(ports_.registry, hidMatcher_, kHidGroupName);
}

std::u16string TMainForm::CancelQuestion() const { return Text(SetupLabel::kCancelQuestion); }

void TMainForm::CancelBitBtnClick() {
    // Once installed there is nothing left to cancel.
    if (page_ == WizardPage::kFinish) {
        view_.PostClose();
        return;
    }
    const std::u16string title = Caption(SetupLabel::kTitle);
    if (!view_.AskYesNo(CancelQuestion(), title.empty() ? config_.InstallAppTitle : title)) return;
    userCancelled_ = true;
    system_.Trace(u"##### Cancelled by the user #####\n");
    view_.PostClose();
}

void TMainForm::FormClose() { view_.CloseMainWindow(); }

}  // namespace tonedeck
