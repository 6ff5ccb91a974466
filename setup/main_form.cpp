/*
 * TMainForm drives the setup wizard from loading the package configuration to the final button.
 * The constructor reads the configuration and derives the uninstall entry and the per-user folder.
 * FormShow loads both device ID groups, shows the language page and fills the language list and
 * captions, and ComboBoxChange reloads the captions for a new choice. Next calls ConfirmChoices,
 * the first step that changes the machine or the user's files, then runs InstallThread through the
 * launcher, whose progress and end return through OnSetupMessage. Finish either asks Windows to
 * restart or opens the installed program.
 */
#include "setup/main_form.h"

#include "common/profile_io.h"
#include "common/user_file.h"
#include "setup/language_list.h"
#include "setup/payload_files.h"
#include "setup/setup_error.h"
#include "setup/setup_trace.h"

namespace tonedeck {

namespace {

// Runs inside the member initializers so its trace comes first; system_ reads
// facts_.is64BitWindows, so facts_ must be declared before system_.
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

// Controls that take only a caption; those in kLabels below also get visibility and a look from
// their label entry.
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
    // Fills config_, which the lines below read for the icon, the title and the install paths.
    LoadAudioConfig(kAudioConfigFileName, programPath, ConfigReader::Installer, ports_.profiles,
                    system_, config_);

    view_.LoadIcon(config_.AppDir + config_.InstallIconFileName);
    view_.SetAppTitle(config_.InstallAppTitle);

    // Quoted, so a path with spaces cannot name another program.
    const std::u16string uninstaller =
        config_.InstallFolderPath + config_.UninstallFileName + u".exe";
    uninstall_ = {config_.UninstallDisplayName, Quoted(uninstaller), Quoted(uninstaller),
                  facts_.setupVersion, config_.Publisher};

    // Without APPDATA the per-user folder is derived from an empty string.
    const std::u16string appData = ports_.system.Environment(u"APPDATA").value_or(u"");
    perUserFolder_ = PerUserFolder(appData, config_);
}

std::u16string TMainForm::Caption(SetupLabel label) const {
    // labels_ is indexed by the label's enum value, so it needs an entry for each SetupLabel.
    return labels_[static_cast<std::size_t>(label)].caption;
}

void TMainForm::FormShow(int backgroundWidth, int backgroundHeight) {
    TraceMethod(system_, u"TMainForm::FormShow");
    view_.PlaceBackground(0, 0, backgroundWidth, backgroundHeight);

    // Both groups must load before the wizard shows; they are published once the user confirms.
    const std::u16string configFile = config_.AppDir + kAudioConfigFileName;
    // If the USB group fails, the HID group is not loaded; either failure quits before any page
    // shows.
    if (usbMatcher_.LoadGroup(configFile, kUsbGroupSection) != kGroupLoaded ||
        hidMatcher_.LoadGroup(configFile, kHidGroupSection) != kGroupLoaded) {
        view_.PostQuit();
        return;
    }

    page_ = WizardPage::kLanguage;
    view_.ShowPage(page_);
    view_.FocusNextButton();

    // A SetupError here is shown, and the language page stays on screen.
    try {
        const std::u16string current = ReadDefaultLanguage();
        FillLanguageList(current);
        LoadSetupLabels(current);
        ApplySetupLabels();
    } catch (const SetupError& error) {
        view_.ShowError(error.text());
    }
}

// The per-user copy is made only when there is none, so the user's stored choices survive a
// second installation. False when there is none afterwards.
bool TMainForm::MakePerUserCopy() {
    const std::u16string copy = perUserFolder_ + kAudioConfigFileName;
    if (ports_.files.FileExists(copy)) return true;
    ports_.files.CreateFolder(perUserFolder_);
    // Without the copy the control panel starts with the shipped choices.
    if (!CopyOneFile(ports_.fileOps, config_.AppDir + kAudioConfigFileName, copy)) return false;
    ports_.fileOps.SetNormalAttributes(copy);
    return true;
}

std::u16string TMainForm::ReadDefaultLanguage() {
    // Read as the control panel reads the user's file, whatever editor saved it last; before the
    // first installation the shipped file is what the copy will be.
    const std::u16string perUser = perUserFolder_ + kAudioConfigFileName;
    const std::u16string file =
        ports_.files.FileExists(perUser) ? perUser : config_.AppDir + kAudioConfigFileName;
    const auto language =
        ReadUserDocument(ports_.files, file).Value(u"Language", u"DefaultLanguage");
    // A missing value gives an empty string; a value is cut to kProfileBufferChars - 1 characters.
    return language ? language->substr(0, kProfileBufferChars - 1) : std::u16string();
}

void TMainForm::SaveDefaultLanguage(const std::u16string& language) {
    // The whole file swapped in, the user's other sections (hotkeys) byte for byte.
    const std::u16string file = perUserFolder_ + kAudioConfigFileName;
    // WriteUserValues gives back a failure only when the file was not written, and that failure
    // becomes the SetupError callers show.
    if (auto failure =
            WriteUserValues(ports_.files, file, {{u"Language", u"DefaultLanguage", language}})) {
        throw SetupError(u"Your choice of language could not be saved to " +
                         FileProblemText(file, *failure));
    }
}

int TMainForm::FillLanguageList(const std::u16string& current) {
    view_.SelectLanguage(-1);
    const LanguageList list = BuildLanguageList(ports_.files, ports_.profiles, config_.AppDir,
                                                config_.LanguageFolderName, current);
    // languageFolders_ stays parallel to the shown names, which ComboBoxChange indexes by the
    // selected position.
    languageFolders_ = list.folderNames;
    view_.SetLanguageItems(list.displayNames);
    if (list.selected >= 0) view_.SelectLanguage(list.selected);
    return static_cast<int>(list.displayNames.size());
}

void TMainForm::LoadSetupLabels(const std::u16string& language) {
    const std::u16string ini =
        config_.AppDir + config_.LanguageFolderName + u"\\" + language + u"\\Language.ini";
    LoadSetupLabelEntries(ports_.profiles, ini, labels_);
    UpdateTitle();
}

void TMainForm::UpdateTitle() {
    // Example: a title caption Setup and version 1.2 give Setup (V1.2).
    view_.SetTitle(Caption(SetupLabel::kTitle) + u" (V" + facts_.setupVersion + u")");
}

void TMainForm::ApplySetupLabels() {
    for (const LabelBinding& binding : kCaptionOnly) {
        view_.SetCaption(binding.control, Caption(binding.label));
    }
    for (const LabelBinding& binding : kLabels) {
        const SetupLabelEntry& entry = labels_[static_cast<std::size_t>(binding.label)];
        // An empty caption or the text (null) hides the label; its look is set even when it is
        // hidden.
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
    // A negative index, as with nothing selected, or one past the folders is ignored.
    if (selectedIndex < 0 || static_cast<std::size_t>(selectedIndex) >= languageFolders_.size()) {
        return;
    }
    const std::u16string language = languageFolders_[static_cast<std::size_t>(selectedIndex)];
    try {
        LoadSetupLabels(language);
        ApplySetupLabels();
        // Set only after the labels loaded and applied, so a language whose labels throw is never
        // saved.
        chosenLanguage_ = language;
    } catch (const SetupError& error) {
        view_.ShowError(error.text());
    }
}

void TMainForm::NextBitBtnClick() {
    // Only the language page moves on, so a second click cannot start a second installation.
    if (page_ != WizardPage::kLanguage) return;
    ConfirmChoices();
    page_ = WizardPage::kInstall;
    view_.ShowPage(page_);
    // Back and Next stay disabled while InstallThread runs on the launcher's thread.
    view_.SetEnabled(WizardControl::kBackBitBtn, false);
    view_.SetEnabled(WizardControl::kNextBitBtn, false);
    launcher_.Launch([this] { InstallThread(); });
}

void TMainForm::BackBitBtnClick() {
    if (page_ == WizardPage::kLanguage) return;
    // From the finish page Back goes to the install page, and from the install page to the
    // language page.
    page_ = page_ == WizardPage::kFinish ? WizardPage::kInstall : WizardPage::kLanguage;
    view_.ShowPage(page_);
    view_.SetEnabled(WizardControl::kBackBitBtn, false);
    view_.SetEnabled(WizardControl::kNextBitBtn, true);
}

void TMainForm::OnSetupMessage(const SetupMessage& message) {
    if (message.message == kWmSetupProgress) {
        view_.SetProgress(static_cast<int>(message.wParam));
        // Lets the view handle its queued messages so the bar repaints during the installation.
        view_.ProcessPendingMessages();
        return;
    }
    if (message.message != kWmSetupFinished) return;
    page_ = WizardPage::kFinish;
    view_.ShowPage(page_);
    // installSucceeded_ is read with an atomic load; only the value 1 preselects restarting.
    if (installSucceeded_.load() == 1) view_.Check(WizardControl::kRebootRadioButton);
    view_.SetEnabled(WizardControl::kBackBitBtn, false);
    view_.SetEnabled(WizardControl::kNextBitBtn, false);
    view_.SetEnabled(WizardControl::kCancelBitBtn, false);
    view_.SetEnabled(WizardControl::kFinishBitBtn, true);
    view_.SetVisible(WizardControl::kNextBitBtn, false);
    view_.SetVisible(WizardControl::kCancelBitBtn, false);
}

std::u16string TMainForm::AppProgramPath() const {
    return config_.InstallFolderPath + config_.APPFileName + u".exe";
}

void TMainForm::FinishBitBtnClick(bool rebootChecked) {
    if (rebootChecked) {
        ports_.processes.RequestReboot();
    } else {
        ProcessHandle started;
        // The handle ShellOpen returns goes to OwnedProcess, which holds it only until the end of
        // this block.
        ports_.processes.ShellOpen(AppProgramPath(), started);
        const OwnedProcess process(ports_.processes, started);
    }
    view_.PostClose();
}

// Next is where the user confirms: nothing of the machine or the user's files changes earlier,
// so a cancelled wizard leaves both as it found them.
void TMainForm::ConfirmChoices() {
    // Both groups are written to the registry before the per-user copy, so they are exported even
    // when the copy fails.
    ExportDeviceIdGroup(ports_.registry, usbMatcher_, kUsbGroupName);
    ExportDeviceIdGroup(ports_.registry, hidMatcher_, kHidGroupName);
    // A file holding the language alone would hide the shipped choices from the panel: the
    // choice goes only into a whole copy.
    if (!MakePerUserCopy() || !chosenLanguage_) return;
    try {
        SaveDefaultLanguage(*chosenLanguage_);
    } catch (const SetupError& error) {
        // The panel then starts in the language it had; the installation still goes on.
        view_.ShowError(error.text());
    }
}

std::u16string TMainForm::CancelQuestion() const {
    const std::u16string asked = Caption(SetupLabel::kCancelQuestion);
    // Falls back to kCancelQuestionFallback when the language gives no cancel question.
    return asked.empty() ? std::u16string(kCancelQuestionFallback) : asked;
}

void TMainForm::CancelBitBtnClick() {
    // Once installed there is nothing left to cancel.
    if (page_ == WizardPage::kFinish) {
        view_.PostClose();
        return;
    }
    const std::u16string title = Caption(SetupLabel::kTitle);
    // Answering no keeps the wizard open; with no title caption the configuration's title is used.
    if (!view_.AskYesNo(CancelQuestion(), title.empty() ? config_.InstallAppTitle : title)) return;
    view_.PostClose();
}

void TMainForm::FormClose() { view_.CloseMainWindow(); }

}  // namespace tonedeck
