// The main window's logic over a simulated installation: start-up, skin and language switches,
// buttons, page tabs, slider tracking, the window outline and the About window.

#include <gtest/gtest.h>

#include "window_test_fixture.h"

namespace tonedeck {
namespace {

using testing_window::SkinSpec;
using testing_window::WindowWorld;

// The tests count on the world's per-user file naming Blue and English, which start-up takes
// unless a case changes it.
class WindowScenario : public ::testing::Test {
  protected:
    WindowScenario() {
        // The fourth number becomes Layout().SliderRange, and the last one sets the rescale factor
        // on a switch: Red's 120 over Blue's 80 gives 1.5, and back gives 80/120.
        world.AddSkin(SkinSpec{"Blue", "b_", 40, 100, 93, 120, 80});
        world.AddSkin(SkinSpec{"Red", "r_", 50, 90, 80, 110, 120});
        world.AddLanguage("English", "EN");
        world.AddLanguage("deutsch", "DE");
    }
    // Start-up needs the user's choices first, since StartUp builds the menus and applies the skin
    // and language they name.
    MainWindow& Start() {
        MainWindow& window = world.Window();
        window.ReadUserChoices();
        window.StartUp();
        return window;
    }
    std::string UserValue(const char16_t* section, const char16_t* key) {
        return U16ToUtf8(
            world.profiles.GetString(testing_window::kUserFile, section, key, u"", 256));
    }
    // Calls come in the order a mouse click delivers them; some controls act on the press, others
    // on the release or the click.
    void PressAndRelease(std::u16string_view name) {
        world.Window().Press(world.Id(name));
        world.Window().Release(world.Id(name));
        world.Window().Click(world.Id(name));
    }
    // Gives the folder's position in the language menu, or the map's size if the folder is not
    // listed.
    std::size_t LanguageIndex(const std::u16string& folder) {
        const auto& map = world.Window().ListBoxLanguageMap();
        return std::find(map.begin(), map.end(), folder) - map.begin();
    }
    WindowWorld world;
};

TEST_F(WindowScenario, StartUpAppliesChoicesSkinAndLanguage) {
    MainWindow& window = Start();
    EXPECT_EQ(window.CurrentSkin(), u"Blue");
    ASSERT_EQ(window.SkinMenu().size(), 2u);
    EXPECT_TRUE(window.SkinMenu()[0].checked);
    ASSERT_EQ(window.LanguageMenu().size(), 2u);
    // Item 0 is the deutsch folder, shown as Deutsch, and English, at index 1, is the checked one.
    EXPECT_EQ(window.LanguageMenu()[0].caption, u"Deutsch");
    EXPECT_TRUE(window.LanguageMenu()[1].checked);
    // The simulated language files give each key a caption of the language code plus the key name,
    // so a caption shows which key and which language a label got.
    EXPECT_EQ(world.At(u"Menu1Label").caption, u"EN LabelMenu1");
    EXPECT_EQ(world.At(u"Menu1Label").font.name, u"Arial");
    EXPECT_EQ(world.At(u"Menu1Label").font.size, 9);
    EXPECT_EQ(world.At(u"DeviceActiveLabel").caption, u"EN LabelActive");
    // SXLabel repeats the caption of the selected EQ preset, preset 1 at start.
    EXPECT_EQ(world.At(u"SXLabel").caption, u"EN LabelEQS1");
    // In these tests 0x0000FF marks a selected tab or pressed label and 0xFFFFFF an unselected
    // one.
    EXPECT_EQ(world.At(u"PageEQLabel").font.color, 0x0000FF) << "page 0 shows selected";
    EXPECT_EQ(world.At(u"PageMicLabel").font.color, 0xFFFFFF);
    EXPECT_TRUE(world.At(u"Page3DLabel").visible) << "a caption shows it";
    EXPECT_TRUE(world.At(u"Page3DLabel").enabled);
    // A picture name is the skin prefix, the image name and Up or Down; only the selected preset
    // EQS1 starts Down.
    EXPECT_EQ(world.PictureOf(u"EQS1Image"), "b_EQS1ImageDown.png");
    EXPECT_EQ(world.PictureOf(u"EQS2Image"), "b_EQS2ImageUp.png");
    EXPECT_EQ(world.PictureOf(u"LEDImage"), "b_LedImageDown.png");
    EXPECT_EQ(world.PictureOf(u"EffectPicImage"), "b_EffectPicNonImage.png");
    EXPECT_EQ(world.At(u"MicProgressImage").width, 0) << "the level bar starts empty";
    EXPECT_EQ(world.At(u"MicValueLabel").caption, u"0");
    EXPECT_TRUE(world.host.errors.empty());
}

TEST_F(WindowScenario, TabChainTakesTheThreeDTabWhileItHasACaption) {
    MainWindow& window = Start();
    // Labels sized by their text (7 pixels a character here); each bevel at the right edge of
    // the tab before it, each tab 5 pixels right of its bevel.
    auto expectLink = [&](std::u16string_view before, std::u16string_view bevel,
                          std::u16string_view tab) {
        // Each bevel sits at the right edge of the tab before it and on the tab row; the next tab
        // starts 5 pixels past the bevel.
        const Control& b = world.At(bevel);
        EXPECT_EQ(b.left, world.At(before).left + world.At(before).width) << U16ToUtf8(bevel);
        EXPECT_EQ(b.top, world.At(u"PageEQLabel").top) << U16ToUtf8(bevel);
        EXPECT_EQ(world.At(tab).left, b.left + b.width + 5) << U16ToUtf8(tab);
    };
    EXPECT_TRUE(world.At(u"Bevel1").visible);
    expectLink(u"PageEQLabel", u"Bevel1", u"Page3DLabel");
    expectLink(u"Page3DLabel", u"Bevel2", u"PageEffectLabel");
    expectLink(u"PageEffectLabel", u"Bevel3", u"PageMicLabel");
    expectLink(u"PageMicLabel", u"Bevel4", u"PageVirtual7p1Label");

    // A language without a 3D caption: no 3D tab, and its bevel leaves no stray mark.
    window.Language().Entry(u"LabelPage3D").caption.clear();
    // Editing a table entry changes nothing on screen until the label styles are applied again.
    window.ApplyLabelStyles();
    EXPECT_FALSE(world.At(u"Page3DLabel").visible);
    EXPECT_FALSE(world.At(u"Bevel1").visible);
    expectLink(u"PageEQLabel", u"Bevel2", u"PageEffectLabel");
    expectLink(u"PageMicLabel", u"Bevel4", u"PageVirtual7p1Label");
}

TEST_F(WindowScenario, SkinAndLanguageSwitchesKeepTheStateAndSaveTheChoice) {
    MainWindow& window = Start();
    // Leaves a state off its defaults on each page, so the later switches must rebuild every
    // picture from the state and not from a fresh start.
    PressAndRelease(u"EQS3Label");
    PressAndRelease(u"EffectButtonBathroomImage");  // tag 20: the stone gallery
    for (int i = 0; i < 3; ++i) PressAndRelease(u"D3AlphaImage");
    for (int i = 0; i < 2; ++i) PressAndRelease(u"D3BetaImage");
    PressAndRelease(u"MicBoostImage");
    PressAndRelease(u"MicMuteLabel");
    PressAndRelease(u"VirtualClockwiseImage");
    PressAndRelease(u"VirtualCounterclockwiseImage");
    // The link modes and the pictures checked below show where the alpha and beta cycles land
    // after these presses.
    EXPECT_EQ(world.actions.state.alphaLinkMode, 2);
    EXPECT_EQ(world.actions.state.betaLinkMode, 1);
    // The Bathroom control carries tag 20 and gives effect 5, so the effect follows the tag and
    // not the name.
    EXPECT_EQ(world.actions.state.currentEffect, 5);
    // Counterclockwise pressed after clockwise turns clockwise off; the two never stay on
    // together.
    EXPECT_FALSE(world.actions.state.rotateClockwise);
    EXPECT_EQ(U16ToUtf8(world.At(u"D3AlphaImage").picture).find("\\3D\\b_D3AlphaInvImage.png") !=
                  std::string::npos,
              true)
        << "cycling loads from the 3D sub-folder";

    // Taken together these pictures cover the whole state; pictures follow tags, so the Bathroom
    // control shows the StoneGallery picture and the reverse.
    auto expectDownPictures = [&](const std::string& p) {
        EXPECT_EQ(world.PictureOf(u"EQS3Image"), p + "EQS3ImageDown.png");
        EXPECT_EQ(world.PictureOf(u"EQS1Image"), p + "EQS1ImageUp.png");
        EXPECT_EQ(world.PictureOf(u"EffectButtonBathroomImage"),
                  p + "EffectButtonStoneGalleryImageDown.png");
        EXPECT_EQ(world.PictureOf(u"EffectButtonStoneGalleryImage"),
                  p + "EffectButtonBathroomImageUp.png");
        EXPECT_EQ(world.PictureOf(u"EffectPicImage"), p + "EffectPicStoneGalleryImage.png");
        EXPECT_EQ(world.PictureOf(u"D3AlphaImage"), p + "D3AlphaInvImage.png");
        EXPECT_EQ(world.PictureOf(u"D3BetaImage"), p + "D3BetaDepImage.png");
        EXPECT_EQ(world.PictureOf(u"MicBoostImage"), p + "MicBoostImageDown.png");
        EXPECT_EQ(world.PictureOf(u"MicMuteImage"), p + "MicMuteImageDown.png");
        EXPECT_EQ(world.PictureOf(u"VirtualClockwiseImage"), p + "VirtualClockwiseUpImage.png");
        EXPECT_EQ(world.PictureOf(u"VirtualCounterclockwiseImage"),
                  p + "VirtualCounterclockwiseDownImage.png");
    };
    expectDownPictures("b_");

    // The & in the menu caption is dropped before the name is used; the switch rescales once,
    // saves the choice and keeps the selected preset's caption in SXLabel.
    window.SkinMenuClick(1, u"&Red");
    EXPECT_EQ(window.CurrentSkin(), u"Red");
    EXPECT_TRUE(window.SkinMenu()[1].checked);
    EXPECT_FALSE(window.SkinMenu()[0].checked);
    expectDownPictures("r_");
    EXPECT_EQ(window.Layout().SliderRange, 110);
    ASSERT_EQ(world.actions.rescaleFactors.size(), 1u);
    // 1.5 is Red's 120 over Blue's 80.
    EXPECT_DOUBLE_EQ(world.actions.rescaleFactors[0], 1.5);
    EXPECT_EQ(UserValue(u"Skin", u"DefaultSkin"), "Red");
    EXPECT_EQ(world.At(u"SXLabel").caption, u"EN LabelEQS3");

    // A language switch applies the labels again, keeps the selected effect's colour and every
    // picture, and saves the choice.
    window.LanguageMenuClick(LanguageIndex(u"deutsch"));
    EXPECT_EQ(window.CurrentLanguage(), u"deutsch");
    EXPECT_EQ(world.At(u"Menu1Label").caption, u"DE LabelMenu1");
    EXPECT_EQ(world.At(u"EffectStoneGalleryLabel").font.color, 0x0000FF) << "selected effect";
    EXPECT_EQ(UserValue(u"Language", u"DefaultLanguage"), "deutsch");
    expectDownPictures("r_");

    // With no caption given the menu index alone picks the skin.
    window.SkinMenuClick(0);
    expectDownPictures("b_");
    ASSERT_EQ(world.actions.rescaleFactors.size(), 2u);
    // Going back divides Blue's 80 by Red's 120.
    EXPECT_DOUBLE_EQ(world.actions.rescaleFactors[1], 80.0 / 120.0);
    EXPECT_EQ(UserValue(u"Skin", u"DefaultSkin"), "Blue");
    EXPECT_EQ(UserValue(u"Language", u"DefaultLanguage"), "deutsch");
    EXPECT_TRUE(world.host.errors.empty());
}

TEST_F(WindowScenario, NumberErrorInALanguageSwitchIsShownAndNotSaved) {
    // The broken language starts with only an empty Main section; one key then gets a colour field
    // that is not a number.
    world.AddLanguage("broken", "BR", "[Main]\r\n");
    // Replace one key with a bad colour.
    auto path = testing_window::kAppDir + u"Language\\broken\\Language.ini";
    world.profiles.WriteString(path, u"Main", u"LabelMenu2", u"Load,notanumber");
    MainWindow& window = Start();
    // A failed switch reports the error through the host and does not throw; the current name has
    // already changed, but nothing is saved and the labels keep their English captions.
    window.LanguageMenuClick(LanguageIndex(u"broken"));
    ASSERT_EQ(world.host.errors.size(), 1u);
    EXPECT_EQ(world.host.errors[0], u"'notanumber' is not a valid integer value");
    EXPECT_EQ(window.CurrentLanguage(), u"broken");
    EXPECT_EQ(UserValue(u"Language", u"DefaultLanguage"), "English") << "choice not saved";
    EXPECT_EQ(world.At(u"Menu1Label").caption, u"EN LabelMenu1") << "labels not re-applied";
}

TEST_F(WindowScenario, BrokenSkinDuringASwitchKeepsTheNameButSavesNothing) {
    SkinSpec broken{"Green", "g_"};
    broken.overrides["VirtualCenter"] = "168,147,big";
    world.AddSkin(broken);
    MainWindow& window = Start();
    // The bad VirtualCenter field makes the skin load fail partway: the name is taken, but there
    // is no rescale and the saved choice stays Blue.
    window.SkinMenuClick(1);  // Blue, Green, Red
    ASSERT_EQ(world.host.errors.size(), 1u);
    EXPECT_EQ(world.host.errors[0], u"'big' is not a valid integer value");
    EXPECT_EQ(window.CurrentSkin(), u"Green");
    EXPECT_EQ(UserValue(u"Skin", u"DefaultSkin"), "Blue");
    EXPECT_TRUE(world.actions.rescaleFactors.empty());
}

TEST_F(WindowScenario, StartUpErrorsLeaveAsExceptions) {
    // During start-up a missing picture leaves Start as a FileLoadError instead of going to the
    // host's error list.
    world.files.RemoveFile(testing_window::kAppDir + u"Skin\\Blue\\b_CloseImageUp.png");
    EXPECT_THROW(Start(), FileLoadError);
}

TEST_F(WindowScenario, UnknownUserChoicesCheckTheFirstItemsAndFailOnTheSkin) {
    // With names that match no folder the menus check their first items, yet the skin name is
    // still taken as current.
    world.profiles.WriteString(testing_window::kUserFile, u"Skin", u"DefaultSkin", u"Gone");
    world.profiles.WriteString(testing_window::kUserFile, u"Language", u"DefaultLanguage", u"Gone");
    MainWindow& window = world.Window();
    window.ReadUserChoices();
    window.BuildLanguageMenu();
    window.BuildSkinMenu();
    EXPECT_TRUE(window.SkinMenu()[0].checked);
    EXPECT_TRUE(window.LanguageMenu()[0].checked);
    EXPECT_EQ(window.CurrentSkin(), u"Gone");
    window.LoadLanguageTable();
    window.ApplyLabelStyles();
    EXPECT_FALSE(world.At(u"Menu1Label").visible) << "every label key reads as missing";
    // The Gone skin's settings hold no numbers, and an empty field is not a valid integer, so the
    // first number read throws.
    EXPECT_THROW(window.LoadSkinSettings(), InvalidIntegerError);
}

TEST_F(WindowScenario, WithoutAPerUserCopyTheShippedDefaultsApply) {
    // Without the per-user file start-up falls back to AudioConfig.cfg in the installation folder.
    world.files.RemoveFile(testing_window::kUserFile);
    world.profiles.WriteString(testing_window::kAppDir + u"AudioConfig.cfg", u"Skin",
                               u"DefaultSkin", u"Red");
    world.profiles.WriteString(testing_window::kAppDir + u"AudioConfig.cfg", u"Language",
                               u"DefaultLanguage", u"deutsch");
    MainWindow& window = Start();
    EXPECT_EQ(window.CurrentSkin(), u"Red");
    EXPECT_EQ(world.At(u"Menu1Label").caption, u"DE LabelMenu1");
}

TEST_F(WindowScenario, PerUserChoicesWinOverTheShippedDefaults) {
    world.profiles.WriteString(testing_window::kAppDir + u"AudioConfig.cfg", u"Skin",
                               u"DefaultSkin", u"Red");
    // The per-user Blue wins over the installation's Red.
    EXPECT_EQ(Start().CurrentSkin(), u"Blue");
}

// The installer writes nothing in a user's profile: each account's file is made by the panel
// under the user's own rights, from the installation's choices.
TEST_F(WindowScenario, TheFirstStartMakesTheAccountsFileFromTheInstallation) {
    world.files.RemoveFile(testing_window::kUserFile);
    world.profiles.WriteString(testing_window::kAppDir + u"AudioConfig.cfg", u"Language",
                               u"DefaultLanguage", u"deutsch");
    world.profiles.WriteString(testing_window::kAppDir + u"AudioConfig.cfg", u"Skin",
                               u"DefaultSkin", u"Red");
    Start();
    EXPECT_EQ(UserValue(u"Language", u"DefaultLanguage"), "deutsch");
    EXPECT_EQ(UserValue(u"Skin", u"DefaultSkin"), "Red");
    // SetupLanguage records the installation language this account has taken, which lets a later
    // installation in another language be noticed.
    EXPECT_EQ(UserValue(u"Language", u"SetupLanguage"), "deutsch");
}

// A later installation in another language reaches every account once; what the user picks in
// the panel afterwards stays.
TEST_F(WindowScenario, AnInstallationsNewLanguageIsTakenOnceAndTheUsersLaterChoiceStays) {
    const std::u16string installed = testing_window::kAppDir + u"AudioConfig.cfg";
    // The user file last saw an English installation while the installation now says deutsch, so
    // deutsch is taken and recorded once.
    world.profiles.WriteString(testing_window::kUserFile, u"Language", u"SetupLanguage",
                               u"English");
    world.profiles.WriteString(installed, u"Language", u"DefaultLanguage", u"deutsch");

    EXPECT_EQ(Start().CurrentLanguage(), u"deutsch");
    EXPECT_EQ(UserValue(u"Language", u"DefaultLanguage"), "deutsch");
    EXPECT_EQ(UserValue(u"Language", u"SetupLanguage"), "deutsch");

    world.Window().LanguageMenuClick(LanguageIndex(u"English"));
    // Resetting the window stands for a restart; SetupLanguage already matches the installation,
    // so the user's English stays.
    world.window.reset();
    EXPECT_EQ(Start().CurrentLanguage(), u"English");
    EXPECT_EQ(UserValue(u"Language", u"DefaultLanguage"), "English");
}

TEST_F(WindowScenario, AFileFromBeforeKeepsItsLanguageAndNotesTheInstallations) {
    world.profiles.WriteString(testing_window::kAppDir + u"AudioConfig.cfg", u"Language",
                               u"DefaultLanguage", u"deutsch");
    // Without a SetupLanguage entry the file keeps its English, but the installation's language is
    // still written down.
    EXPECT_EQ(Start().CurrentLanguage(), u"English");
    EXPECT_EQ(UserValue(u"Language", u"SetupLanguage"), "deutsch");
}

TEST_F(WindowScenario, ChoicesThatAreNoPlainNameAreNotTaken) {
    world.profiles.WriteString(testing_window::kAppDir + u"AudioConfig.cfg", u"Skin",
                               u"DefaultSkin", u"Red");
    world.profiles.WriteString(testing_window::kAppDir + u"AudioConfig.cfg", u"Language",
                               u"DefaultLanguage", u"English");
    // A skin with parent-folder parts and a language with a drive prefix are refused, and start-up
    // falls back to the installation's Red and English.
    world.profiles.WriteString(testing_window::kUserFile, u"Skin", u"DefaultSkin",
                               u"..\\..\\..\\Users\\Public\\Red");
    world.profiles.WriteString(testing_window::kUserFile, u"Language", u"DefaultLanguage",
                               u"C:deutsch");
    MainWindow& window = Start();
    EXPECT_EQ(window.CurrentSkin(), u"Red");
    EXPECT_EQ(window.CurrentLanguage(), u"English");
}

TEST_F(WindowScenario, MissingSkinRootIsAStartUpError) {
    // With the skin root folder absent start-up throws FileLoadError.
    world.config.SkinFolderName = u"NoSkins";
    EXPECT_THROW(Start(), FileLoadError);
}

TEST_F(WindowScenario, PushButtonActsOnReleaseAndLabelsActLikeTheirImage) {
    Start();
    MainWindow& window = world.Window();
    // A press only shows the Down picture and the selected colour; the action waits for the
    // release, which restores the Up look.
    window.Press(world.Id(u"Menu1Label"));
    EXPECT_EQ(world.PictureOf(u"Menu1Image"), "b_Menu1ImageDown.png");
    EXPECT_EQ(world.At(u"Menu1Label").font.color, 0x0000FF);
    EXPECT_TRUE(world.actions.calls.empty());
    window.Release(world.Id(u"Menu1Label"));
    EXPECT_EQ(world.PictureOf(u"Menu1Image"), "b_Menu1ImageUp.png");
    EXPECT_EQ(world.At(u"Menu1Label").font.color, 0xFFFFFF);
    EXPECT_EQ(world.actions.Names(), std::vector<std::string>{"SaveProfile"});

    world.actions.calls.clear();
    world.host.calls.clear();
    // Close hides the window to the tray, minimize minimizes, each in one host call.
    PressAndRelease(u"EQResetLabel");
    EXPECT_EQ(world.actions.Names(), std::vector<std::string>{"ResetClicked"});
    PressAndRelease(u"CloseImage");
    PressAndRelease(u"MinimizeImage");
    ASSERT_EQ(world.host.calls.size(), 2u);
    EXPECT_EQ(world.host.calls[0].what, "HideToTray");
    EXPECT_EQ(world.host.calls[1].what, "Minimize");

    // An untagged control shares tag 0 with the close button but does nothing.
    const std::string untagged = world.PictureOf(u"D3LChannelImage");
    // The press changes neither its own picture nor the close button's.
    window.Press(world.Id(u"D3LChannelImage"));
    EXPECT_EQ(world.PictureOf(u"CloseImage"), "b_CloseImageUp.png");
    EXPECT_EQ(world.PictureOf(u"D3LChannelImage"), untagged);
    EXPECT_EQ(world.host.calls.size(), 2u) << "no hide for a control that is not the close button";
}

TEST_F(WindowScenario, SaveLoadAndAboutRepaintTheReleasedButtonBeforeTheirDialog) {
    struct Case {
        std::u16string_view pressed;
        std::u16string_view image;
        std::string upPicture;
    };
    const Case cases[] = {{u"Menu1Label", u"Menu1Image", "b_Menu1ImageUp.png"},
                          {u"Menu2Image", u"Menu2Image", "b_Menu2ImageUp.png"},
                          {u"Menu3Label", u"Menu3Image", "b_Menu3ImageUp.png"}};
    Start();
    for (const Case& c : cases) {
        std::string paintedPicture;
        // 99 stays if no repaint happens, which makes the check below fail.
        std::size_t dialogsBeforePaint = 99;
        // The repaint hook notes the image's picture and how many dialogs had already run at the
        // moment of painting.
        world.host.onRepaint = [&] {
            paintedPicture = world.PictureOf(c.image);
            dialogsBeforePaint = world.actions.calls.size() + world.host.aboutTitles.size();
        };
        const std::size_t dialogsBefore =
            world.actions.calls.size() + world.host.aboutTitles.size();
        PressAndRelease(c.pressed);
        EXPECT_EQ(paintedPicture, c.upPicture) << U16ToUtf8(c.pressed);
        EXPECT_EQ(dialogsBeforePaint, dialogsBefore) << "painted before the dialog ran";
        // Each press opens exactly one dialog, counted as an action call or an About title.
        EXPECT_EQ(world.actions.calls.size() + world.host.aboutTitles.size(), dialogsBefore + 1)
            << U16ToUtf8(c.pressed);
    }
}

TEST_F(WindowScenario, WithoutDeviceLockedPressesOnlyWarn) {
    Start();
    world.actions.state.devicePresent = false;
    MainWindow& window = world.Window();
    for (auto name :
         {u"EQS2Image", u"Menu1Label", u"LEDImage", u"PageMicLabel", u"MicBoostLabel"}) {
        PressAndRelease(name);
    }
    // Each of the five presses warns once with the LabelWarning caption; the page stays EQ and
    // EQS2 stays Up.
    EXPECT_EQ(world.host.warnings.size(), 5u);
    EXPECT_EQ(world.host.warnings[0], u"EN LabelWarning");
    EXPECT_TRUE(world.actions.calls.empty()) << "no release action after a refused press";
    EXPECT_EQ(window.CurrentPage(), SettingsPage::kEq);
    EXPECT_EQ(world.PictureOf(u"EQS2Image"), "b_EQS2ImageUp.png");
    // Not locked: the link modes and the rotation switches.
    PressAndRelease(u"D3AlphaImage");
    PressAndRelease(u"VirtualClockwiseLabel");
    EXPECT_EQ(world.actions.Names(), (std::vector<std::string>{"SetLinkMode", "SetSwitch"}));
    // About needs the device: the button changes its look, nothing opens.
    PressAndRelease(u"Menu3Image");
    EXPECT_TRUE(world.host.aboutTitles.empty());
    // The About press adds no warning either.
    EXPECT_EQ(world.host.warnings.size(), 5u);
}

TEST_F(WindowScenario, RadioSwitchAndRotationPairs) {
    Start();
    PressAndRelease(u"EQS3Image");
    // EQS3 goes Down and the other presets go Up, and SXLabel takes EQS3's caption.
    EXPECT_EQ(world.PictureOf(u"EQS3Image"), "b_EQS3ImageDown.png");
    for (auto name : {u"EQS1Image", u"EQS2Image", u"EQS4Image"}) {
        EXPECT_EQ(world.PictureOf(name).find("Up.png") != std::string::npos, true)
            << U16ToUtf8(name);
    }
    EXPECT_EQ(world.At(u"SXLabel").caption, world.At(u"EQS3Label").caption);
    EXPECT_EQ(world.At(u"EQS3Label").font.color, 0x0000FF);
    EXPECT_EQ(world.At(u"EQS1Label").font.color, 0xFFFFFF);

    world.actions.calls.clear();
    PressAndRelease(u"VirtualClockwiseImage");
    PressAndRelease(u"VirtualCounterclockwiseImage");
    EXPECT_EQ(world.PictureOf(u"VirtualClockwiseImage"), "b_VirtualClockwiseUpImage.png");
    EXPECT_EQ(world.PictureOf(u"VirtualCounterclockwiseImage"),
              "b_VirtualCounterclockwiseDownImage.png");
    // Three calls: clockwise on, then the second call sets switch 49 to 0 before the third sets
    // switch 50.
    ASSERT_EQ(world.actions.calls.size(), 3u);
    EXPECT_EQ(world.actions.calls[1].a, 49);
    EXPECT_EQ(world.actions.calls[1].b, 0) << "CW turned off first";
    EXPECT_EQ(world.actions.calls[2].a, 50);

    // The LED starts on, so one press turns it off and shows its Up picture.
    PressAndRelease(u"LEDImage");
    EXPECT_FALSE(world.actions.state.ledOn);
    EXPECT_EQ(world.PictureOf(u"LEDImage"), "b_LedImageUp.png");
}

TEST_F(WindowScenario, PageTabsAndTheSyncToggle) {
    MainWindow& window = Start();
    // Page tabs act on the press: the mic page starts level capture, has the host pump messages
    // once, then reports the page shown.
    window.Press(world.Id(u"PageMicLabel"));
    EXPECT_EQ(window.CurrentPage(), SettingsPage::kMic);
    EXPECT_EQ(world.host.pumps, 1);
    EXPECT_EQ(world.actions.Names(), (std::vector<std::string>{"StartLevelCapture", "PageShown"}));
    EXPECT_EQ(world.At(u"PageMicLabel").font.color, 0x0000FF);
    EXPECT_EQ(world.At(u"PageEQLabel").font.color, 0xFFFFFF);

    world.actions.calls.clear();
    window.Press(world.Id(u"SyncLabel"));
    EXPECT_TRUE(world.actions.calls.empty()) << "sync only on the EQ and 3D pages";
    window.Press(world.Id(u"Page3DLabel"));
    EXPECT_EQ(window.CurrentPage(), SettingsPage::k3D);
    EXPECT_EQ(world.actions.Names(), (std::vector<std::string>{"StopLevelCapture", "PageShown"}));
    // PageShown carries the page index, 1 for the 3D page.
    EXPECT_EQ(world.actions.calls[1].a, 1);
    EXPECT_EQ(world.At(u"Page3DLabel").font.color, 0x0000FF);
    window.Press(world.Id(u"SyncLabel"));
    EXPECT_EQ(world.actions.calls.back().what, "SetSyncToDevice");
    EXPECT_EQ(world.actions.calls.back().b, 1) << "on the 3D page";
    window.Press(world.Id(u"SyncLabel"));
    window.Press(world.Id(u"PageEQLabel"));
    window.Press(world.Id(u"SyncLabel"));
    EXPECT_FALSE(world.actions.state.syncToDevice);
    // The sync picture's visibility follows syncToDevice, and pressing the picture itself toggles
    // it as well.
    EXPECT_FALSE(world.At(u"SyncImage").visible);
    window.Press(world.Id(u"SyncImage"));
    EXPECT_TRUE(world.actions.state.syncToDevice);
    EXPECT_TRUE(world.At(u"SyncImage").visible);
}

TEST_F(WindowScenario, SliderTrackingCapturesDragsAndEndsOnAnyRelease) {
    MainWindow& window = Start();
    const Point origin = world.Window().Controls().ClientOrigin(world.Id(u"EQ60HzSliderImage"));
    world.At(u"EQ60HzSliderImage").enabled = false;  // disabled ones are found too
    // HookPress takes a screen point, then a client point; the client point picks the control,
    // here 3 pixels into the slider.
    window.HookPress({1000, 1000}, {origin.x + 3, origin.y + 3});
    ASSERT_TRUE(window.Dragging());
    EXPECT_EQ(*window.CapturedControl(), world.Id(u"EQ60HzSliderImage"));
    window.HookMove({1004, 1030});
    ASSERT_EQ(world.actions.calls.size(), 1u);
    // The move is 4 right and 30 down from the press's screen point, so it reports left plus 4 and
    // top plus 30.
    EXPECT_EQ(world.actions.calls[0].a, world.At(u"EQ60HzSliderImage").left + 4);
    EXPECT_EQ(world.actions.calls[0].b, world.At(u"EQ60HzSliderImage").top + 30);
    window.HookRelease();
    window.HookMove({1010, 1040});
    // After the release moves report nothing and no control stays captured.
    EXPECT_EQ(world.actions.calls.size(), 1u);
    EXPECT_FALSE(window.CapturedControl());

    const Point bar = world.Window().Controls().ClientOrigin(world.Id(u"EQ300HzBarImage"));
    window.HookPress({0, 0}, {bar.x + 1, bar.y + 2});
    // A bar press reports BarPressed and starts no drag.
    EXPECT_FALSE(window.Dragging());
    EXPECT_EQ(world.actions.calls.back().what, "BarPressed");

    world.actions.state.devicePresent = false;
    window.HookPress({0, 0}, {origin.x + 3, origin.y + 3});
    // Without the device a slider press warns once and starts no drag.
    EXPECT_FALSE(window.Dragging());
    EXPECT_EQ(world.host.warnings.size(), 1u);
}

TEST_F(WindowScenario, VirtualPageDragsOnlyTheSpeakers) {
    MainWindow& window = Start();
    window.Press(world.Id(u"PageVirtual7p1Label"));
    const Point speaker = world.Window().Controls().ClientOrigin(world.Id(u"VirtualRSImage"));
    window.HookPress({0, 0}, {speaker.x + 1, speaker.y + 1});
    EXPECT_TRUE(window.Dragging());
    window.HookRelease();
    // The picture, rotation controls and background on the same page start no drag.
    for (auto name : {u"VirtualPicImage", u"VirtualClockwiseImage", u"VirtualCounterclockwiseLabel",
                      u"Back_Virtual7p1Image"}) {
        const Point at = world.Window().Controls().ClientOrigin(world.Id(name));
        window.HookPress({0, 0}, {at.x + 1, at.y + 1});
        EXPECT_FALSE(window.Dragging()) << U16ToUtf8(name);
        window.HookRelease();
    }
}

TEST_F(WindowScenario, RotationButtonsWithoutDeviceToggleWithoutAWarning) {
    MainWindow& window = Start();
    window.Press(world.Id(u"PageVirtual7p1Label"));
    world.actions.state.devicePresent = false;
    world.actions.calls.clear();
    // As the program delivers a click: the hook sees the press first, then the control.
    for (auto name : {u"VirtualClockwiseImage", u"VirtualCounterclockwiseLabel"}) {
        const Point at = world.Window().Controls().ClientOrigin(world.Id(name));
        window.HookPress({0, 0}, {at.x + 2, at.y + 2});
        PressAndRelease(name);
        window.HookRelease();
    }
    // The rotation controls toggle with no device and no warning; the last press leaves
    // counterclockwise on and clockwise off.
    EXPECT_TRUE(world.host.warnings.empty());
    EXPECT_FALSE(world.actions.state.rotateClockwise);
    EXPECT_TRUE(world.actions.state.rotateCounterclockwise);
    // A speaker still needs the device.
    const Point speaker = world.Window().Controls().ClientOrigin(world.Id(u"VirtualLImage"));
    window.HookPress({0, 0}, {speaker.x + 1, speaker.y + 1});
    EXPECT_EQ(world.host.warnings.size(), 1u);
}

TEST_F(WindowScenario, WindowOutlineFollowsRegionCut) {
    world.files.RemoveFile(testing_window::kAppDir + u"Skin\\Blue\\MainForm_Frame.rgn");
    Start();
    // With RegionCut 0 the missing region file is never read and the host gets no calls.
    EXPECT_TRUE(world.host.calls.empty()) << "RegionCut 0 never opens the file";

    // RegionCut is read again on each step, so writing 1 makes the next step need the region file.
    world.profiles.WriteString(testing_window::kAppDir + u"AudioConfig.cfg", u"Skin", u"RegionCut",
                               u"1");
    EXPECT_THROW(world.Window().WindowOutlineStep(), FileLoadError);
    world.files.PutFile(testing_window::kAppDir + u"Skin\\Blue\\MainForm_Frame.rgn",
                        testing_window::Region(400, 300, 2, 2));
    world.Window().WindowOutlineStep();
    // The window size is taken from the region's 400 by 300.
    ASSERT_EQ(world.host.calls.size(), 3u);
    EXPECT_EQ(world.host.calls[0].what, "SetWindowSize");
    EXPECT_EQ(world.host.calls[0].a, 400);
    EXPECT_EQ(world.host.calls[0].b, 300);
    EXPECT_EQ(world.host.calls[1].a, 64);
    EXPECT_EQ(world.host.calls[2].what, "SetClientSize");
    EXPECT_EQ(world.host.calls[2].a, 30) << "the background picture's size";

    world.profiles.WriteString(testing_window::kAppDir + u"AudioConfig.cfg", u"Skin", u"RegionCut",
                               u"");
    // An empty RegionCut is not a number, so the step throws.
    EXPECT_THROW(world.Window().WindowOutlineStep(), InvalidIntegerError);
}

TEST_F(WindowScenario, AboutWindowTakesTitleTextAndLogo) {
    MainWindow& window = Start();
    PressAndRelease(u"Menu3Label");
    ASSERT_EQ(world.host.aboutTitles.size(), 1u);
    // The About window takes its title from the LabelMenu3 caption and its text from LabelAbout.
    EXPECT_EQ(world.host.aboutTitles[0], u"EN LabelMenu3");
    ControlModel& about = window.AboutControls();
    EXPECT_EQ(about[about.Get(u"AboutLabel")].caption, u"EN LabelAbout");
    EXPECT_TRUE(about[about.Get(u"LOGOQ7Image")].visible);

    window.LanguageMenuClick(LanguageIndex(u"deutsch"));
    // After a language switch and with the logo removed, the next About press reports a load error
    // naming the file and opens nothing.
    world.files.RemoveFile(testing_window::kAppDir + u"Skin\\Blue\\b_LogoImage.png");
    PressAndRelease(u"Menu3Image");
    EXPECT_EQ(world.host.aboutTitles.size(), 1u) << "a logo that cannot load keeps it closed";
    ASSERT_EQ(world.host.errors.size(), 1u);
    EXPECT_NE(world.host.errors[0].find(u"b_LogoImage.png"), std::u16string::npos);
}

}  // namespace
}  // namespace tonedeck
