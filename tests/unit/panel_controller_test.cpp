// The joined control panel on the simulated world with the shipped skins and languages:
// start-up, the EQ page by mouse, profiles through the buttons, the exit.

#include <gtest/gtest.h>

#include <algorithm>

#include "panel/device/driver_channel.h"
#include "panel/settings/d3_page.h"
#include "panel/settings/mic_slider.h"
#include "panel/settings/register_map.h"
#include "panel_world.h"

namespace tonedeck {
namespace {

using test::PanelWorld;

// Each scenario uses one fixture that is both a gtest test and the simulated world, so the tests
// reach `world`, `shell`, `host`, `files`, `dialogs`, `clock` and `timeline` directly and build
// the panel through `Panel()`.
class PanelScenario : public ::testing::Test, public PanelWorld {
  protected:
    // The panel gets its exit only if a test left it alive. A test that already exited resets
    // `panel`, so it is not exited twice. Every device handle must then be closed, and this check
    // runs in every scenario.
    void TearDown() override {
        if (panel) panel->OnExit();
        EXPECT_EQ(world.OpenHandleCount(), 0u);
    }
};

// A clean start must register the shell pieces in a fixed order, find the device, leave the
// presence poll off, report no error, pick the shipped Graphite skin and put every knob and
// speaker at its reset place.
TEST_F(PanelScenario, StartUpRunsTheStepsInOrderWithTheShippedData) {
    Panel().Construct();
    EXPECT_EQ(shell.calls, (std::vector<std::string>{"icons, hint, title", "notifications"}));
    EXPECT_TRUE(Panel().Settings().devicePresent);
    EXPECT_FALSE(shell.PresencePollRunning());
    // gtest builds the streamed message only when the check fails, so `front()` is reached only
    // when there is at least one error.
    EXPECT_TRUE(host.errors.empty()) << U16ToUtf8(host.errors.front());
    EXPECT_EQ(Panel().Window().CurrentSkin(), u"Graphite");
    EXPECT_EQ(At(u"DeviceActiveLabel").caption,
              Panel().Window().Language().Entry(u"LabelActive").caption);
    const SkinLayout& layout = Panel().Window().Layout();
    // The reset band sits at the middle of the travel, and its value 1024 is captioned in hex as
    // "400".
    EXPECT_EQ(At(u"EQ60HzSliderImage").top, layout.EqSliderTop + layout.SliderRange / 2);
    EXPECT_EQ(At(u"EQ60HzValueLabel").caption, u"400");
    EXPECT_EQ(At(u"D3LAlphaValueLabel").caption, u"10");
    EXPECT_EQ(Panel().Settings().speakerPlaces[kSpeakerSub].left, layout.SpeakerCenterX)
        << "the speakers in their reset layout";
    EXPECT_EQ(At(u"VirtualSUBImage").top, layout.SpeakerCenterY - layout.SpeakerRadius / 2);
    // Construction may talk to the filter driver, but no event of another kind, such as a register
    // write, may appear yet.
    for (const auto& event : timeline) EXPECT_EQ(event.kind, "driver") << "no register yet";
}

// Picks preset 3, drives the 60 Hz band to its limit, enables the equalizer, edits S1 and then
// resets while S3 is current.
TEST_F(PanelScenario, EqPageStoryWithTheMouse) {
    Panel().Construct();
    // The preset caption is copied into the `SXLabel` heading.
    Click(u"EQS3Label");
    EXPECT_EQ(Panel().Settings().currentPreset, 3);
    EXPECT_EQ(At(u"SXLabel").caption, At(u"EQS3Label").caption);

    // The knob is clamped at `EqSliderTop`, which gives the largest value 4095, or 0xFFF. It is
    // captioned "fff" and written as low byte 0xFF to register 288 and high nibble 0x0F to
    // register 289.
    Drag(u"EQ60HzSliderImage", 0, -500);  // far past the top of the travel
    const SkinLayout& layout = Panel().Window().Layout();
    EXPECT_EQ(At(u"EQ60HzSliderImage").top, layout.EqSliderTop);
    EXPECT_EQ(At(u"EQ60HzValueLabel").caption, u"fff");
    EXPECT_EQ(firmware().Register(288), 0xFF);
    EXPECT_EQ(firmware().Register(289), 0x0F);
    // The change is also stored in the current preset, not only sent to the device.
    EXPECT_EQ(Panel().Settings().presets.Load(3).bands[0], 4095);

    Click(u"EQEQENImage");
    EXPECT_TRUE(Panel().Settings().eqEnable);
    // Enabling the equalizer must clear the bypass bit in register 297.
    EXPECT_EQ(firmware().Register(297) & kEqBypassBit, 0) << "bit 7 of 297 clear";

    Click(u"EQS1Image");
    // A downward drag past the travel leaves S1's 300 Hz band at 0.
    Drag(u"EQ300HzSliderImage", 0, 500);
    Click(u"EQS3Image");
    Click(u"EQResetLabel");
    // After the reset, band 0 of S2, S3 and S4 is back at 1024, while S1's edited band stays 0 and
    // the enable flag is untouched.
    const SoundSettings& s = Panel().Settings();
    EXPECT_EQ(s.presets.Load(3).bands[0], 1024);
    EXPECT_EQ(s.presets.Load(1).bands[1], 0) << "S1 kept";
    EXPECT_EQ(s.presets.Load(2).bands[0], 1024);
    EXPECT_EQ(s.presets.Load(4).bands[0], 1024);
    EXPECT_TRUE(s.eqEnable);
    EXPECT_EQ(At(u"EQ60HzValueLabel").caption, u"400");
}

// A press on the bar, not the knob, moves the knob to the press point. A left press directly on an
// effect picture selects that effect.
TEST_F(PanelScenario, BarPressJumpsAndTheEffectButtonsFollowTheirPosition) {
    Panel().Construct();
    const SkinLayout& layout = Panel().Window().Layout();
    // The bar's top end: the knob's middle there is above the travel, so it stops at the top.
    const Point bar = Panel().Window().Controls().ClientOrigin(Id(u"EQ1200HzBarImage"));
    // A point 2 px right of and 1 px below the bar's origin asks for a knob middle above the
    // travel. The knob is clamped to the top, so band index 2, the 1200 Hz band, becomes 4095.
    const Point at{bar.x + 2, bar.y + 1};
    Panel().HookLeftPress(at, at);
    Panel().HookLeftRelease();
    EXPECT_EQ(At(u"EQ1200HzSliderImage").top, layout.EqSliderTop);
    EXPECT_EQ(Panel().Settings().eqBlock.bands[2], 4095);

    Click(u"PageEffectLabel");
    // The panel counts this effect as 3 while the filter driver receives 2, so the two numberings
    // differ by one here.
    Click(u"EffectButtonStoneGalleryImage");  // the third button: bathroom
    EXPECT_EQ(Panel().Settings().currentEffect, 3);
    EXPECT_EQ(world.filterDriver().roomEffect(), 2u);
}

// Saves S2 through the save button, resets it and loads it back. It then loads a file with one bad
// key and one good key.
TEST_F(PanelScenario, SaveAndLoadThroughTheButtons) {
    Panel().Construct();
    Click(u"EQS2Image");
    Drag(u"EQ60HzSliderImage", 0, -500);
    // The answer has no extension, and the save appends ".ini".
    dialogs.answer = u"C:\\Users\\user\\Tonedeck\\mysound";
    Click(u"Menu1Label");
    ASSERT_EQ(dialogs.folders.size(), 1u);
    EXPECT_EQ(dialogs.folders[0], u"C:\\Users\\user\\Tonedeck");
    EXPECT_TRUE(files.FileExists(u"C:\\Users\\user\\Tonedeck\\mysound.ini"));
    EXPECT_EQ(Panel().Profiles().LastSavedPath(), u"C:\\Users\\user\\Tonedeck\\mysound.ini");

    Click(u"EQResetImage");
    EXPECT_EQ(Panel().Settings().presets.Load(2).bands[0], 1024);
    dialogs.answer = u"C:\\Users\\user\\Tonedeck\\mysound.ini";
    Click(u"Menu2Image");
    // The load dialog starts in the folder of the last save.
    EXPECT_EQ(dialogs.folders.back(), u"C:\\Users\\user\\Tonedeck") << "the last saved folder";
    EXPECT_EQ(Panel().Settings().presets.Load(2).bands[0], 4095);

    // A broken file: one notice naming the file, the key and the value; the rest is applied.
    files.PutFile(u"C:\\Users\\user\\Tonedeck\\bad.ini", "[EQ]\r\nS1=abc\r\n[LED]\r\nLEDON=0\r\n");
    dialogs.answer = u"C:\\Users\\user\\Tonedeck\\bad.ini";
    Click(u"Menu2Image");
    ASSERT_EQ(shell.notices.size(), 1u);
    EXPECT_EQ(shell.notices[0],
              u"Some settings in \"C:\\Users\\user\\Tonedeck\\bad.ini\" could not be used and were "
              u"left as they were:\n[EQ] S1 = \"abc\"");
    // A file the user chose is never given a ".damaged" copy, unlike the automatic last profile
    // below.
    EXPECT_FALSE(Panel().Settings().ledOn);
    EXPECT_FALSE(files.FileExists(u"C:\\Users\\user\\Tonedeck\\bad.ini.damaged"))
        << "a file the user picked is only read";
}

// Exit writes LastProfile.ini under the roaming folder, and the next start restores it. A partly
// broken last profile is applied key by key and kept aside as ".damaged".
TEST_F(PanelScenario, TheLastProfileComesBackAtTheNextStartAndABadOneDoesNotStopIt) {
    Panel().Construct();
    Click(u"EQEQENImage");
    Panel().OnExit();
    // Resetting `panel` lets the next `Panel()` build a fresh instance on the same world and
    // files.
    panel.reset();
    const std::u16string last = u"C:\\Users\\user\\AppData\\Roaming\\Tonedeck\\LastProfile.ini";
    ASSERT_TRUE(files.FileExists(last));

    Panel().Construct();
    EXPECT_TRUE(Panel().Settings().eqEnable);
    EXPECT_EQ(firmware().Register(297) & kEqBypassBit, 0);
    Panel().OnExit();
    panel.reset();

    // S1 carries six comma-separated values and loads with band 0 = 0x7FF. The empty S2 is the
    // only key reported.
    files.PutFile(last, "[EQ]\r\nS1=0x7FF,0,0,0,0,1\r\nS2=\r\n");
    Panel().Construct();
    ASSERT_EQ(shell.notices.size(), 1u);
    EXPECT_NE(shell.notices[0].find(u"[EQ] S2 = \"\""), std::u16string::npos);
    EXPECT_EQ(Panel().Settings().presets.Load(1).bands[0], 0x7FF);
    EXPECT_TRUE(files.FileExists(last + u".damaged"));
}

// The device is removed before start, and its pending notices are drained, so the panel learns of
// it only by its own means.
TEST_F(PanelScenario, WithoutTheDevicePressesWarnAndTheTimersWait) {
    world.Unplug(sound);
    world.TakeNotices();
    Panel().Construct();
    // With no device, the presence poll runs, unlike at a normal start.
    EXPECT_TRUE(shell.PresencePollRunning());
    Click(u"EQS2Image");
    // A preset press warns once and leaves the preset at 1.
    EXPECT_EQ(host.warnings.size(), 1u);
    EXPECT_EQ(Panel().Settings().currentPreset, 1);
    At(u"BackNotebook").pageIndex = 4;  // as if the page had been chosen with the device
    // The rotation flag is set although nothing can turn yet.
    Click(u"VirtualClockwiseImage");    // not locked, but nothing turns without the device
    EXPECT_EQ(host.warnings.size(), 1u) << "a rotation button is no speaker: no warning";
    const SpeakerPlaces before = Panel().Settings().speakerPlaces;
    EXPECT_TRUE(Panel().Settings().rotateClockwise);
    Panel().OnRotationTick();
    EXPECT_EQ(Panel().Settings().speakerPlaces, before);

    world.Plug(sound);
    // Arrival is delivered as the world's notices, and after it five ticks move the speakers.
    for (const DeviceChange& change : world.TakeNotices()) Panel().OnDeviceChange(change);
    EXPECT_TRUE(Panel().Settings().devicePresent);
    for (int tick = 0; tick < 5; ++tick) Panel().OnRotationTick();
    EXPECT_NE(Panel().Settings().speakerPlaces, before);
}

// Exit must still save the profile and restore the device, even when it throws over a skin picture
// that went missing during a switch.
TEST_F(PanelScenario, ExitAfterAFailedSkinSwitchStillSavesAndPutsTheDeviceBack) {
    Panel().Construct();
    // The band's reset registers are captured before a small drag changes them.
    const auto resetBand = std::make_pair(firmware().Register(288), firmware().Register(289));
    Drag(u"EQ60HzSliderImage", 0, -40);
    ASSERT_NE(std::make_pair(firmware().Register(288), firmware().Register(289)), resetBand);
    Click(u"EQEQENImage");
    // The presets show this picture again when the exit resets the equalizer.
    files.RemoveFile(test::kPanelAppDir + u"Skin\\Porcelain\\button_down.png");
    Panel().SkinMenuClick(1, u"Porcelain");
    ASSERT_EQ(host.errors.size(), 1u) << "the switch reports the missing picture";
    // The enable click leaves register 256 nonzero, and exit must bring it back to 0.
    ASSERT_NE(firmware().Register(256), 0);

    EXPECT_ANY_THROW(Panel().OnExit()) << "the user still learns of the missing picture";
    // After the throw, `panel` is cleared so that `TearDown` does not call `OnExit` a second time.
    panel.reset();
    EXPECT_TRUE(files.FileExists(u"C:\\Users\\user\\AppData\\Roaming\\Tonedeck\\LastProfile.ini"));
    EXPECT_EQ(firmware().Register(256), 0) << "the device is back in its neutral state";
    EXPECT_EQ(std::make_pair(firmware().Register(288), firmware().Register(289)), resetBand)
        << "the equalizer is reset";
    EXPECT_EQ(world.filterDriver().speakerEnable(), 0u);
}

TEST_F(PanelScenario, TheSyncIndicatorShowsSyncToDeviceInEveryChange) {
    Panel().Construct();
    // `shown` reads the indicator's visibility, and `deliver` feeds every pending world notice to
    // the panel.
    auto shown = [this] { return At(u"SyncImage").visible; };
    auto deliver = [this] {
        for (const DeviceChange& change : world.TakeNotices()) Panel().OnDeviceChange(change);
    };
    ASSERT_TRUE(Panel().Settings().syncToDevice);
    EXPECT_TRUE(shown()) << "the device found at start";
    EXPECT_NE(At(u"SyncImage").picture.find(u"\\Graphite\\sync_on.png"), std::u16string::npos)
        << U16ToUtf8(At(u"SyncImage").picture);

    Click(u"SyncLabel");
    EXPECT_FALSE(Panel().Settings().syncToDevice);
    EXPECT_FALSE(shown());
    Click(u"SyncLabel");
    EXPECT_TRUE(shown());

    world.Unplug(sound);
    deliver();
    // Removal clears the flag itself, not only the picture, and arrival sets it again.
    EXPECT_FALSE(Panel().Settings().syncToDevice);
    EXPECT_FALSE(shown()) << "removal";
    world.Plug(sound);
    deliver();
    EXPECT_TRUE(Panel().Settings().syncToDevice);
    EXPECT_TRUE(shown()) << "arrival";

    const auto& skins = Panel().Window().SkinMenu();
    // The skin is found by its caption, so the test does not depend on menu order.
    for (std::size_t i = 0; i < skins.size(); ++i) {
        if (skins[i].caption == u"Porcelain") Panel().SkinMenuClick(i, skins[i].caption);
    }
    EXPECT_NE(At(u"SyncImage").picture.find(u"\\Porcelain\\sync_on.png"), std::u16string::npos);
    EXPECT_TRUE(shown()) << "a skin switch keeps the state's visibility";
}

TEST_F(PanelScenario, ASkinSwitchPlacesEveryKnobFromItsValue) {
    Panel().Construct();
    // No capture endpoint here: the stored gain stays 0 while each skin puts its knob at 50 %.
    Click(u"Page3DLabel");
    // A drag of 60 px down on the left alpha knob moves it off its start value of 10.
    Drag(u"D3LAlphaSliderImage", 0, 60);
    const int gain = Panel().Settings().micGain;
    const int leftAlpha = Panel().Settings().d3.leftAlpha;
    ASSERT_NE(gain, 50);
    ASSERT_NE(leftAlpha, 10);

    const auto& skins = Panel().Window().SkinMenu();
    for (std::size_t i = 0; i < skins.size(); ++i) {
        if (skins[i].caption == u"Porcelain") Panel().SkinMenuClick(i, skins[i].caption);
    }
    ASSERT_EQ(Panel().Window().CurrentSkin(), u"Porcelain");
    const SkinLayout& layout = Panel().Window().Layout();
    EXPECT_EQ(Panel().Settings().micGain, gain);
    EXPECT_EQ(At(u"MicValueLabel").caption, DecimalText(gain));
    // Both knobs are placed again from their stored values with the new skin's layout. They do not
    // keep their old pixel positions.
    EXPECT_EQ(At(u"MicSliderImage").top, MicPlaceFromPercent(gain, layout));
    EXPECT_EQ(At(u"D3LAlphaValueLabel").caption, DecimalText(leftAlpha));
    EXPECT_EQ(At(u"D3LAlphaSliderImage").top,
              D3KnobTopsFor(Panel().Settings().d3, layout.SliderRange)[kD3LeftAlpha]);
}

TEST_F(PanelScenario, EveryTabIsAsWideAsItsCaptionDrawsSoTheBevelsClearIt) {
    Panel().Construct();
    const auto& languages = Panel().Window().LanguageMenu();
    // The shipped data provides exactly three languages, and each one is checked.
    ASSERT_EQ(languages.size(), 3u);
    for (std::size_t language = 0; language < languages.size(); ++language) {
        Panel().LanguageMenuClick(language);
        const std::u16string& folder = Panel().Window().CurrentLanguage();
        for (auto [tab, bevel] :
             {std::pair{u"PageEQLabel", u"Bevel1"}, std::pair{u"Page3DLabel", u"Bevel2"},
              std::pair{u"PageEffectLabel", u"Bevel3"}, std::pair{u"PageMicLabel", u"Bevel4"}}) {
            const Control& label = At(tab);
            ASSERT_TRUE(label.visible) << U16ToUtf8(folder) << " " << U16ToUtf8(tab);
            // The recording host measures 7 pixels a character, blanks included.
            EXPECT_EQ(label.width, host.MeasureText(label.caption, label.font).width)
                << U16ToUtf8(folder) << " " << U16ToUtf8(tab);
            EXPECT_GE(At(bevel).left, label.left + label.width)
                << U16ToUtf8(folder) << " " << U16ToUtf8(bevel);
        }
    }
}

TEST_F(PanelScenario, TheRotationCaptionsSayWhichWayTheFieldTurnsOnScreen) {
    struct Case {
        std::u16string folder;
        std::u16string clockwiseOnScreen;
    };
    // For each language, this is the caption that must start a rotation that looks clockwise on
    // screen. The caption may sit on either rotation control.
    const Case cases[] = {{u"English", u"Rotate right"},
                          {u"Deutsch", u"Rechtsdrehung"},
                          {u"Francais", u"Sens horaire"}};
    Panel().Construct();
    Click(u"PageVirtual7p1Label");
    for (const Case& c : cases) {
        const auto& map = Panel().Window().ListBoxLanguageMap();
        // If the folder is missing, `find` yields `end()`, the index equals `map.size()` and the
        // assertion stops the test.
        const auto index = std::find(map.begin(), map.end(), c.folder) - map.begin();
        ASSERT_LT(static_cast<std::size_t>(index), map.size()) << U16ToUtf8(c.folder);
        Panel().LanguageMenuClick(static_cast<std::size_t>(index));
        const bool onClockwise = At(u"VirtualClockwiseLabel").caption == c.clockwiseOnScreen;
        ASSERT_TRUE(onClockwise ||
                    At(u"VirtualCounterclockwiseLabel").caption == c.clockwiseOnScreen)
            << U16ToUtf8(c.folder);
        // The matching control is clicked once to start turning. After ten ticks the centre
        // speaker must have moved right, and a second click stops it so that the next language
        // starts still.
        Click(onClockwise ? u"VirtualClockwiseLabel" : u"VirtualCounterclockwiseLabel");
        // The centre speaker sits straight above the middle: turning right moves it right.
        const int before = At(u"VirtualCImage").left;
        for (int tick = 0; tick < 10; ++tick) Panel().OnRotationTick();
        EXPECT_GT(At(u"VirtualCImage").left, before) << U16ToUtf8(c.folder);
        Click(onClockwise ? u"VirtualClockwiseLabel" : u"VirtualCounterclockwiseLabel");
    }
}

// Counts the driver events that carry a speaker map, which is how the tests see the rotation
// timer's work.
std::size_t SpeakerMapsSent(const std::vector<test::TrafficEvent>& timeline) {
    return static_cast<std::size_t>(
        std::count_if(timeline.begin(), timeline.end(), [](const test::TrafficEvent& event) {
            return event.kind == "driver" && event.code == kIoctlSendSpeakerMap;
        }));
}

// The rotation timer runs only while a rotation is on and the device is present. It stops on
// removal, comes back on arrival and stops at exit.
TEST_F(PanelScenario, TimerRunsOnlyWhileTheSpeakersTurn) {
    Panel().Construct();
    EXPECT_FALSE(shell.RotationTimerRunning()) << "idle from the start";
    clock.Advance(60000);
    const std::size_t idle = SpeakerMapsSent(timeline);

    Click(u"PageVirtual7p1Label");
    // The count is taken after the page is shown, so the 5 counted below are only the timer's.
    const std::size_t shown = SpeakerMapsSent(timeline);
    Click(u"VirtualClockwiseImage");
    ASSERT_TRUE(shell.RotationTimerRunning());
    clock.Advance(100);
    // 100 ms at one map per 20 ms gives 5 maps.
    EXPECT_EQ(SpeakerMapsSent(timeline), shown + 5) << "one map every 20 ms";

    // Pulled: nothing could turn, so nothing wakes; back: the rotation goes on by itself.
    world.Unplug(sound);
    for (const DeviceChange& change : world.TakeNotices()) Panel().OnDeviceChange(change);
    EXPECT_FALSE(shell.RotationTimerRunning());
    world.Plug(sound);
    for (const DeviceChange& change : world.TakeNotices()) Panel().OnDeviceChange(change);
    EXPECT_TRUE(shell.RotationTimerRunning());

    // Counter-clockwise takes over from clockwise (it switches it off): still turning.
    Click(u"VirtualCounterclockwiseImage");
    ASSERT_FALSE(Panel().Settings().rotateClockwise);
    ASSERT_TRUE(Panel().Settings().rotateCounterclockwise);
    EXPECT_TRUE(shell.RotationTimerRunning());
    Click(u"VirtualCounterclockwiseImage");
    EXPECT_FALSE(shell.RotationTimerRunning());
    const std::size_t stopped = SpeakerMapsSent(timeline);
    clock.Advance(60000);
    EXPECT_EQ(SpeakerMapsSent(timeline), stopped);
    // Turning did send maps, while a whole idle minute sent none of them.
    EXPECT_GT(stopped, idle);

    Click(u"VirtualClockwiseImage");
    ASSERT_TRUE(shell.RotationTimerRunning());
    Panel().OnExit();
    EXPECT_FALSE(shell.RotationTimerRunning()) << "no tick after the exit restoration";
    panel.reset();
}

// Device writes go to the first sound interface in enumeration order. If it fails to open, the
// second one takes over and keeps the writes until a device notice makes the listing choose again.
TEST_F(PanelScenario, ADeviceNoticeMakesTheFirstInterfaceInOrderWinAgain) {
    const int second = world.AddSoundDevice({.instance = u"22222222"});
    // The HID mouse is here only to give an unplug and plug whose notices concern no sound device.
    const int mouse = world.AddHidDevice();
    Panel().Construct();
    Drag(u"EQ60HzSliderImage", 0, -500);
    EXPECT_EQ(firmware().Register(288), 0xFF) << "the first device in enumeration order";

    // The first one stops answering for a moment: the writes find the second one.
    world.Hid(sound).opens = false;
    Drag(u"EQ60HzSliderImage", 0, 500);
    // With the first interface unopenable, a drag to the bottom writes 0x00 to the second one.
    EXPECT_EQ(world.Firmware(second).Register(288), 0x00);
    world.Hid(sound).opens = true;
    Drag(u"EQ60HzSliderImage", 0, -500);
    EXPECT_EQ(world.Firmware(second).Register(288), 0xFF) << "opened where it was found last";

    // Any device notice says the interfaces may have changed: the listing decides again.
    world.Unplug(mouse);
    world.Plug(mouse);
    for (const DeviceChange& change : world.TakeNotices()) Panel().OnDeviceChange(change);
    // The log is cleared so that any entry afterwards comes from the drag below.
    firmware().ClearLog();
    Drag(u"EQ60HzSliderImage", 0, 500);
    EXPECT_FALSE(firmware().log().empty()) << "the first device again";
    EXPECT_EQ(firmware().Register(288), 0x00);
}

// A rotation switched on while the device is absent must not start the timer. The timer starts
// only when the presence poll finds the device.
TEST_F(PanelScenario, AbsentDeviceWithRotationOnStartsTheTimerOnlyWhenFound) {
    world.Unplug(sound);
    world.TakeNotices();
    Panel().Construct();
    At(u"BackNotebook").pageIndex = 4;  // as if the page had been chosen with the device
    Click(u"VirtualClockwiseImage");
    ASSERT_TRUE(Panel().Settings().rotateClockwise);
    EXPECT_FALSE(shell.RotationTimerRunning());
    // Two poll periods pass with the device still absent.
    clock.Advance(2 * kPresencePollMs);  // polls that find nothing
    EXPECT_FALSE(shell.RotationTimerRunning());

    world.Plug(sound);
    world.TakeNotices();  // the poll, not a notice, finds it this time
    // One more poll period lets the poll find the device, which also starts the rotation timer.
    clock.Advance(kPresencePollMs);
    EXPECT_TRUE(Panel().Settings().devicePresent);
    EXPECT_TRUE(shell.RotationTimerRunning());
}

}  // namespace
}  // namespace tonedeck
