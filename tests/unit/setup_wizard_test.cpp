// The wizard up to Next: construction, FormShow, the language page and the background window.

#include <gtest/gtest.h>

#include "setup/background_form.h"
#include "tests/unit/setup_world.h"

namespace tonedeck::setup_test {
namespace {

TEST(SetupWizard, ConstructionTracesLoadsTheConfigurationAndSetsTheIcon) {
    SetupWorld w;
    // The payload's four version parts are joined with dots in setupVersion.
    w.payloads.version = std::array<uint16_t, 4>{2, 1, 0, 17};
    auto form = w.MakeForm();
    // The construction writes exactly these four trace lines, starting with an empty line.
    EXPECT_EQ(w.system.traceLines,
              (std::vector<std::u16string>{u"\n", u"==> TMainForm::TMainForm\n",
                                           u"##### SourceAppFileName = TonedeckSetup.exe\n",
                                           u"##### SourceFolderFullPath = D:\\Setup\\\n"}));
    EXPECT_EQ(form->facts().setupVersion, u"2.1.0.17");
    // The install folder path keeps its final backslash.
    EXPECT_EQ(form->config().InstallFolderPath, u"C:\\Program Files\\Tonedeck\\");
    EXPECT_EQ(w.view.icon, u"D:\\Setup\\Setup.ico");
    EXPECT_EQ(w.view.appTitle, u"Tonedeck Setup");
    // The path is quoted, because it contains a space.
    EXPECT_EQ(form->uninstallData().uninstallString,
              u"\"C:\\Program Files\\Tonedeck\\Uninstall.exe\"");
    // Zero until an install has run.
    EXPECT_EQ(form->InstallSucceeded(), 0);
}

TEST(SetupWizard, FailedVersionQueryIsTracedAndCountsAsNotWindows7) {
    SetupWorld w;
    // With no answers, the Windows version query fails.
    w.system.versionAnswers.clear();
    // With no version in the payload, setupVersion stays empty.
    w.payloads.version.reset();
    auto form = w.MakeForm();
    // The failure is the third trace line, after the empty line and the entry line.
    EXPECT_EQ(w.system.traceLines[2], u"***** Get Windows Version FAIL! *****\n");
    EXPECT_FALSE(form->facts().isWindows7);
    EXPECT_EQ(form->facts().setupVersion, u"");
}

TEST(SetupWizard, MissingIconEndsConstruction) {
    SetupWorld w;
    w.view.iconFails = true;
    // An icon that cannot be loaded throws out of the form's construction.
    EXPECT_THROW(w.MakeForm(), SetupError);
}

// The groups wait for Next: a wizard cancelled on its first page changes nothing. The user's own
// file is the panel's to make.
TEST(SetupWizard, FormShowShowsTheLanguagePageAndNextPublishesGroupsButMakesNoUserFile) {
    SetupWorld w;
    auto form = w.ShowForm();
    EXPECT_EQ(w.view.background, (std::vector<int>{0, 0, 800, 600}));
    // Before Next, no device group is in the registry and no per-user file exists.
    EXPECT_FALSE(w.MachineText(u"SOFTWARE\\HVN USB DeviceId Group", u"1").has_value());
    EXPECT_FALSE(w.files.FileExists(kPerUserConfig));
    // Next writes both device groups and moves on to the install page.
    form->NextBitBtnClick();
    EXPECT_TRUE(w.MachineText(u"SOFTWARE\\HVN USB DeviceId Group", u"1").has_value());
    EXPECT_TRUE(w.MachineText(u"SOFTWARE\\HVN HID DeviceId Group", u"1").has_value());
    EXPECT_FALSE(w.files.FileExists(kPerUserConfig));
    EXPECT_EQ(w.view.pages, (std::vector<WizardPage>{WizardPage::kLanguage, WizardPage::kInstall}));
    EXPECT_EQ(w.view.focusNext, 1);
    // Klingon has no display name; the list is ordered by folder name.
    EXPECT_EQ(w.view.languageItems, (std::vector<std::u16string>{u"Deutsch (DE)", u"English"}));
    // The folder names run parallel to the shown items, so a combo index picks a folder.
    EXPECT_EQ(form->languageFolders(), (std::vector<std::u16string>{u"Deutsch", u"English"}));
    EXPECT_EQ(w.view.selectedLanguage, 0);
    EXPECT_TRUE(w.view.errors.empty());
}

TEST(SetupWizard, AGroupThatDoesNotLoadEndsTheProgramSilently) {
    SetupWorld w;
    std::string config = w.FileText(u"D:\\Setup\\AudioConfig.cfg");
    // The section header is renamed in place; 13 is the length of "[HID_VID_PID]", and the new
    // header is just as long.
    config.replace(config.find("[HID_VID_PID]"), 13, "[HID_VID_PIX]");
    w.files.PutFile(u"D:\\Setup\\AudioConfig.cfg", config);
    auto form = w.ShowForm();
    // The program quits once without an error box or a page, and neither the groups nor the user's
    // file are written.
    EXPECT_EQ(w.view.quits, 1);
    EXPECT_TRUE(w.view.errors.empty());
    EXPECT_TRUE(w.view.pages.empty());
    EXPECT_FALSE(w.files.FileExists(kPerUserConfig));
    EXPECT_FALSE(w.registry.KeyExists(RegistryRoot::kLocalMachine, SimRegistryView::kNative,
                                      u"SOFTWARE\\HVN USB DeviceId Group"));
    EXPECT_FALSE(w.registry.KeyExists(RegistryRoot::kLocalMachine, SimRegistryView::kNative,
                                      u"SOFTWARE\\HVN HID DeviceId Group"));
}

TEST(SetupWizard, AnEarlierInstallationsLanguageIsPreselected) {
    SetupWorld w;
    // The installed configuration names English, which is index 1 in the list Deutsch, English.
    w.files.PutFile(kInstalledConfig, "[Language]\r\nDefaultLanguage=English\r\n");
    auto form = w.ShowForm();
    EXPECT_EQ(w.view.selectedLanguage, 1);
    EXPECT_EQ(w.view.captions.at(WizardControl::kNextBitBtn), u"Next >");
}

TEST(SetupWizard, LabelsFollowTheirEntries) {
    SetupWorld w;
    w.files.PutFile(kInstalledConfig, "[Language]\r\nDefaultLanguage=English\r\n");
    auto form = w.ShowForm();
    // The title is the language's LabelTitle followed by the version in brackets.
    EXPECT_EQ(w.view.title, u"Tonedeck Setup (V1.0.0.0)");
    EXPECT_EQ(w.view.captions.at(WizardControl::kRebootRadioButton), u"Yes");
    // "(null)" hides a label; a comma ends the caption and starts the colour field.
    EXPECT_FALSE(w.view.visible.at(WizardControl::kVersionLabel));
    EXPECT_TRUE(w.view.visible.at(WizardControl::kAudioExtLabel));
    EXPECT_EQ(w.view.captions.at(WizardControl::kAudioExtLabel), u"Audio");
    // The colour field comes after the comma that ends the caption.
    EXPECT_EQ(w.view.looks.at(WizardControl::kAudioExtLabel).fontColor, 255);
    const LabelLook& install = w.view.looks.at(WizardControl::kInstallLabel);
    // 0xFF and 255 are the same colour value.
    EXPECT_EQ(install.fontColor, 0xFF);
    EXPECT_EQ(install.fontName, u"Arial");
    EXPECT_EQ(install.fontSize, 12);
    // No left position was given, so none is set.
    EXPECT_FALSE(install.left.has_value());
    // Labels are indexed by SetupLabel, including those not shown on this page.
    EXPECT_EQ(form->labels()[static_cast<std::size_t>(SetupLabel::kWarning2)].caption,
              u"Installation failed.");
}

TEST(SetupWizard, LanguageChangeRetranslatesKeepsEarlierFieldsAndRecordsTheChoice) {
    SetupWorld w;
    w.files.PutFile(kInstalledConfig, "[Language]\r\nDefaultLanguage=English\r\n");
    auto form = w.ShowForm();
    form->ComboBoxChange(0);  // Deutsch
    EXPECT_EQ(w.view.captions.at(WizardControl::kNextBitBtn), u"Weiter >");
    EXPECT_EQ(w.view.captions.at(WizardControl::kBackBitBtn), u"");  // missing key: empty
    EXPECT_FALSE(w.view.visible.at(WizardControl::kSelectLangLabel));
    EXPECT_EQ(w.view.captions.at(WizardControl::kInstallLabel), u"Installiere...");
    EXPECT_EQ(w.view.looks.at(WizardControl::kInstallLabel).fontSize, 12);  // kept from English
    // The title follows the chosen language.
    EXPECT_EQ(w.view.title, u"Tonedeck Installation (V1.0.0.0)");
    form->NextBitBtnClick();
    // Only Next records the language that was picked.
    EXPECT_EQ(form->chosenLanguage(), u"Deutsch");
}

// The installation's file may have been saved by an editor with a UTF-8 mark. The language
// picked counts only on Next; Cancel, answered Yes or No, writes nothing, and the user's own
// file is never read or written.
TEST(SetupCancel, TheLanguageChoiceCountsOnlyWhenTheUserConfirms) {
    // The file starts with the UTF-8 byte-order mark and holds a user section with a comment line.
    const std::string before =
        "\xEF\xBB\xBF[Language]\r\nDefaultLanguage=English\r\n"
        "[Hotkeys]\r\n; mine\r\nMicMute = Ctrl+Alt+M\r\n";
    struct Case {
        const char* name;
        bool cancel;
        bool answerYes;
        bool next;
        int closes;
    };
    // Only a Cancel answered Yes closes the wizard, and only Next goes on to the launch.
    const Case cases[] = {
        {"cancelled", true, true, false, 1},
        {"cancel answered No", true, false, false, 0},
        {"cancel answered No, then Next", true, false, true, 0},
        {"Next", false, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetupWorld w;
        w.files.PutFile(kInstalledConfig, before);
        w.files.PutFile(kPerUserConfig, before);
        auto form = w.ShowForm();
        EXPECT_EQ(form->ReadDefaultLanguage(), u"English") << "read through the UTF-8 mark";
        form->ComboBoxChange(0);  // Deutsch
        EXPECT_EQ(w.view.title, u"Tonedeck Installation (V1.0.0.0)");
        // The answer is set before Cancel asks its question.
        w.view.answerYes = c.answerYes;
        if (c.cancel) form->CancelBitBtnClick();
        EXPECT_EQ(w.view.questions.size(), c.cancel ? 1u : 0u);
        // The wizard never leaves the language page here, even when the user confirms a cancel.
        EXPECT_EQ(form->page(), WizardPage::kLanguage);
        if (c.next) form->NextBitBtnClick();
        // Both files stay byte for byte as they were, mark and comment included.
        EXPECT_EQ(w.FileText(kPerUserConfig), before);
        EXPECT_EQ(w.FileText(kInstalledConfig), before);
        EXPECT_EQ(w.view.closes, c.closes);
        EXPECT_EQ(w.launcher.launches, c.next ? 1 : 0);
        EXPECT_TRUE(w.view.errors.empty());
    }
}

// A new user has no file of their own: a cancelled wizard leaves none, and the language the
// wizard starts in is the shipped one.
TEST(SetupCancel, ACancelledFirstInstallationLeavesNoUserFolderAndNoGroups) {
    SetupWorld w;
    std::string config = w.FileText(u"D:\\Setup\\AudioConfig.cfg");
    // An English default is inserted into the shipped configuration; 12 is the length of
    // "[Language]\r\n".
    config.replace(config.find("[Language]\r\n"), 12, "[Language]\r\nDefaultLanguage=English\r\n");
    w.files.PutFile(u"D:\\Setup\\AudioConfig.cfg", config);
    auto form = w.ShowForm();
    EXPECT_EQ(w.view.selectedLanguage, 1) << "English, from the shipped file";
    form->ComboBoxChange(0);  // Deutsch
    form->CancelBitBtnClick();
    EXPECT_EQ(w.view.closes, 1);
    // The roaming folder is not even created.
    EXPECT_FALSE(w.files.DirectoryExists(u"C:\\Users\\user\\AppData\\Roaming\\Tonedeck"));
    EXPECT_FALSE(w.registry.KeyExists(RegistryRoot::kLocalMachine, SimRegistryView::kNative,
                                      u"SOFTWARE\\HVN USB DeviceId Group"));
}

// The question is the language file's, in English where it has none, under the wizard's title;
// once installed, Cancel (Esc) just closes.
TEST(SetupCancel, TheQuestionIsTranslatedWithAnEnglishFallback) {
    struct Case {
        const char* name;
        const char* deutschExtra;
        std::u16string question;
    };
    const Case cases[] = {
        {"translated", "LabelCancelQuestion=Installation abbrechen?\r\n",
         u"Installation abbrechen?"},
        {"missing key", "", u"Do you want to cancel the installation?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetupWorld w;
        // The Deutsch file has a title, and a question only in the translated case.
        w.files.PutFile(
            u"D:\\Setup\\Language\\Deutsch\\Language.ini",
            std::string("[Setup]\r\nLabelTitle=Tonedeck Installation\r\n") + c.deutschExtra);
        auto form = w.ShowForm();
        form->ComboBoxChange(0);  // Deutsch
        w.view.answerYes = false;
        form->CancelBitBtnClick();
        ASSERT_EQ(w.view.questions.size(), 1u);
        // The first element is the question's text, the second the title it is shown under.
        EXPECT_EQ(w.view.questions[0].first, c.question);
        EXPECT_EQ(w.view.questions[0].second, u"Tonedeck Installation");
    }
    SetupWorld w;
    auto form = w.ShowFormInEnglish();
    w.RunInstall(*form);
    // After a finished install the wizard is on the Finish page, where Cancel closes without
    // asking.
    ASSERT_EQ(form->page(), WizardPage::kFinish);
    form->CancelBitBtnClick();
    EXPECT_TRUE(w.view.questions.empty());
    EXPECT_EQ(w.view.closes, 1);
}

// The installation's configuration that cannot be written is traced; the rest goes on.
TEST(SetupCancel, AnInstalledConfigurationThatCannotBeWrittenIsTraced) {
    SetupWorld w;
    w.files.PutFile(kInstalledConfig, "[Language]\r\nDefaultLanguage=English\r\n");
    // The file is made read-only, so the install cannot save the language choice into it.
    w.files.MakeFileReadOnly(kInstalledConfig);
    auto form = w.ShowForm();
    form->ComboBoxChange(0);  // Deutsch
    w.RunInstall(*form);
    // The write failure does not fail the install.
    EXPECT_EQ(form->InstallSucceeded(), 1);
    const auto& traces = w.system.traceLines;
    // The trace names the file that could not be written.
    EXPECT_NE(
        std::find(traces.begin(), traces.end(),
                  u"***** Write file FAIL! " + std::u16string(kInstalledConfig) + u" *****\n"),
        traces.end());
    // The read-only file keeps its old language.
    EXPECT_EQ(w.FileText(kInstalledConfig), "[Language]\r\nDefaultLanguage=English\r\n");
}

// The installer reads a label's value as the control panel does: a quoted caption keeps its
// commas and the fields after it still count.
TEST(SetupWizard, AQuotedCaptionKeepsItsCommas) {
    SetupWorld w;
    w.files.PutFile(u"D:\\Setup\\Language\\Deutsch\\Language.ini",
                    "[Setup]\r\nLabelInstall=\"Installiere, bitte warten\",0xFF,,Arial,14\r\n");
    w.files.PutFile(kInstalledConfig, "[Language]\r\nDefaultLanguage=Deutsch\r\n");
    auto form = w.ShowForm();
    EXPECT_TRUE(w.view.errors.empty());
    EXPECT_EQ(w.view.captions.at(WizardControl::kInstallLabel), u"Installiere, bitte warten");
    const LabelLook& install = w.view.looks.at(WizardControl::kInstallLabel);
    EXPECT_EQ(install.fontColor, 0xFF);
    EXPECT_EQ(install.fontName, u"Arial");
    EXPECT_EQ(install.fontSize, 14);
}

TEST(SetupWizard, NumberErrorIsShownAndSkipsTheRest) {
    SetupWorld w;
    w.files.PutFile(u"D:\\Setup\\Language\\Deutsch\\Language.ini",
                    "[Setup]\r\nLabelBackBtn=Zurueck\r\nLabelSelectLang=Sprache,red\r\n");
    w.files.PutFile(kInstalledConfig, "[Language]\r\nDefaultLanguage=Deutsch\r\n");
    auto form = w.ShowForm();
    EXPECT_EQ(w.view.errors, (std::vector<std::u16string>{u"'red' is not a valid integer value"}));
    // The failing number stops all the captions of this language, including the back label that
    // comes before it.
    EXPECT_TRUE(w.view.captions.empty());  // design texts stay

    w.view.errors.clear();
    // English parses, so the error list stays empty.
    form->ComboBoxChange(1);  // English: fine
    EXPECT_TRUE(w.view.errors.empty());
    form->ComboBoxChange(0);  // Deutsch again: fails, the choice stays English
    EXPECT_EQ(w.view.errors.size(), 1u);
    form->NextBitBtnClick();
    // The failed switch to Deutsch did not change the language that was chosen.
    EXPECT_EQ(form->chosenLanguage(), u"English");
}

TEST(SetupWizard, IntegerFieldsFollowThePanelsRuleAndFailAsSetupErrors) {
    // "$" marks hex. 0x80000000 is 2147483648, which does not fit in int32, yet its negation is
    // exactly INT32_MIN.
    EXPECT_EQ(ParseSetupInteger(u"-$80000000"), INT32_MIN);
    try {
        // A fraction is not an integer, and the error text quotes it.
        ParseSetupInteger(u"1.5");
        ADD_FAILURE() << "accepted 1.5";
    } catch (const SetupError& error) {
        EXPECT_EQ(error.text(), u"'1.5' is not a valid integer value");
    }
}

TEST(SetupWizard, BackgroundSizeFromTheConfiguration) {
    struct Case {
        const char* lines;
        BackgroundPlacement placement;
    };
    // An empty or unusable width falls back to the screen size in full screen. A leading space and
    // trailing letters are ignored, so " 640px" gives 640, while "w800" and "-800" fall back.
    const Case cases[] = {
        {"", {0, 0, 1920, 1080, true}},
        {"BackgroundWidth=800\r\nBackgroundHeight=600\r\n", {0, 0, 800, 600, false}},
        {"BackgroundWidth=w800\r\nBackgroundHeight=600\r\n", {0, 0, 1920, 1080, true}},
        {"BackgroundWidth= 640px\r\nBackgroundHeight=480\r\n", {0, 0, 640, 480, false}},
        {"BackgroundWidth=-800\r\nBackgroundHeight=600\r\n", {0, 0, 1920, 1080, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        SetupWorld w;
        w.files.PutFile(u"D:\\Setup\\AudioConfig.cfg", std::string("[Install]\r\n") + c.lines);
        // The form gets a 1920 by 1080 screen, which is the fallback size.
        TBackgroundForm background(w.profiles, w.system, kSetupProgram, 1920, 1080);
        EXPECT_EQ(background.placement().width, c.placement.width);
        EXPECT_EQ(background.placement().height, c.placement.height);
        EXPECT_EQ(background.placement().fullScreen, c.placement.fullScreen);
        EXPECT_EQ(background.placement().left, 0);
    }
}

// Records what the background form asks of its view; `fails` makes LoadImage throw as a picture
// that cannot be opened would.
class RecordingBackground : public BackgroundView {
  public:
    void LoadImage(const std::u16string& path) override {
        if (fails) throw SetupError(u"Cannot open " + path);
        image = path;
    }
    void ShowWizard() override { ++wizardShown; }
    void ShowError(const std::u16string& text) override { errors.push_back(text); }
    bool fails = false;
    std::u16string image;
    int wizardShown = 0;
    std::vector<std::u16string> errors;
};

TEST(SetupWizard, BackgroundShowsItsPictureThenTheWizardEvenWhenThePictureFails) {
    SetupWorld w;
    TBackgroundForm background(w.profiles, w.system, kSetupProgram, 1920, 1080);
    RecordingBackground view;
    // The picture comes from the setup folder, and the wizard follows it.
    background.FormShow(view);
    EXPECT_EQ(view.image, u"D:\\Setup\\Background.bmp");
    EXPECT_EQ(view.wizardShown, 1);
    view.fails = true;
    // The failure is shown with the error's own text, and the wizard is still shown.
    background.FormShow(view);
    EXPECT_EQ(view.errors, (std::vector<std::u16string>{u"Cannot open D:\\Setup\\Background.bmp"}));
    EXPECT_EQ(view.wizardShown, 2);
    // The constructor traces once, and each FormShow traces once more.
    EXPECT_EQ(w.system.traceLines,
              (std::vector<std::u16string>{u"\n", u"==> TBackgroundForm::TBackgroundForm\n",
                                           u"==> TBackgroundForm::FormShow\n",
                                           u"==> TBackgroundForm::FormShow\n"}));
}

}  // namespace
}  // namespace tonedeck::setup_test

namespace tonedeck::setup_test {
namespace {

TEST(SetupWizard, ABackgroundPictureNamedOutsideTheSetupFolderIsNotOpened) {
    // A network path, a climb out of the setup folder, and a drive path written with a forward
    // slash.
    for (const char16_t* name : {u"\\\\server\\share\\b.bmp", u"..\\..\\b.bmp", u"C:/b.bmp"}) {
        SetupWorld w;
        // The picture name is written into the setup's configuration, under Install.
        w.profiles.WriteString(u"D:\\Setup\\AudioConfig.cfg", u"Install",
                               u"InstallBackgroundFileName", name);
        TBackgroundForm background(w.profiles, w.system, kSetupProgram, 1920, 1080);
        RecordingBackground view;
        // No such picture is opened; one error is shown, and the wizard still appears.
        background.FormShow(view);
        EXPECT_TRUE(view.image.empty()) << U16ToUtf8(view.image);
        EXPECT_EQ(view.errors.size(), 1u);
        EXPECT_EQ(view.wizardShown, 1);
    }
}

}  // namespace
}  // namespace tonedeck::setup_test
