// The keyboard on the joined panel with the shipped skins and languages: focus order, keys
// through the mouse's paths, and what screen readers are told.

#include <gtest/gtest.h>

#include <algorithm>

#include "panel/app/slider_steps.h"
#include "panel/settings/d3_page.h"
#include "panel/settings/mic_slider.h"
#include "panel/window/control_table.h"
#include "panel/window/focus_order.h"
#include "panel_world.h"

namespace tonedeck {
namespace {

using test::PanelWorld;
using Names = std::vector<std::u16string>;

// Indexed by the cases' page numbers 0 to 4, so kPageTabs[c.page] is the tab clicked to show that
// page.
constexpr std::u16string_view kPageTabs[5] = {u"PageEQLabel", u"Page3DLabel", u"PageEffectLabel",
                                              u"PageMicLabel", u"PageVirtual7p1Label"};

// A fresh panel on the simulated world for each instance: built on creation and closed with OnExit
// on destruction, so no state carries from one world to the next.
class KeyboardWorld : public PanelWorld {
  public:
    KeyboardWorld() { Panel().Construct(); }
    ~KeyboardWorld() { panel->OnExit(); }

    // Returns whether the panel took the key. The modifiers go in as shift, then ctrl, with the
    // third flag always false here.
    bool Key(PanelKey key, bool shift = false, bool ctrl = false) {
        return Panel().KeyDown(key, {shift, ctrl, false});
    }
    // The names in the order Tab walks, mapped from FocusOrder's control indexes.
    Names Order() {
        Names names;
        for (const FocusTarget& target : FocusOrder(Panel().Window().Controls())) {
            names.push_back(Panel().Window().Controls()[target.control].name);
        }
        return names;
    }
    // Empty whenever the panel shows no focus mark; the mark can be hidden while a reader still
    // sees the focus, so empty does not always mean no focus.
    std::u16string FocusedName() {
        const auto mark = Panel().FocusMark();
        return mark ? Panel().Window().Controls()[mark->control].name : u"";
    }
    // Tab until `name` has the focus.
    void FocusOn(std::u16string_view name) {
        // Capped at 64 presses, so a name missing from the order fails the assert instead of
        // looping forever.
        for (std::size_t i = 0; i < 64 && FocusedName() != name; ++i) Key(PanelKey::Tab);
        ASSERT_EQ(FocusedName(), name);
    }
    // What a screen reader lists: the focus order and the disabled controls among it.
    Names Reading() {
        Names names;
        for (const FocusTarget& target : ReadingOrder(Panel().Window().Controls())) {
            names.push_back(Panel().Window().Controls()[target.control].name);
        }
        return names;
    }
    // Matches by position: it relies on AccessibleControls listing elements in ReadingOrder's
    // order, so the name's index in Reading() picks its element. When the name is not read, it
    // records a failure and returns a default element.
    AccessibleElement Element(std::u16string_view name) {
        const Names order = Reading();
        const auto elements = Panel().AccessibleControls();
        for (std::size_t i = 0; i < order.size(); ++i) {
            if (order[i] == name) return elements[i];
        }
        ADD_FAILURE() << "no element for " << U16ToUtf8(name);
        return {};
    }
};

// Every page's expected order is kWindowTop, then the page's own controls, then kWindowFoot.
const Names kWindowTop = {u"MinimizeImage",      u"CloseImage",      u"PageEQLabel",
                          u"Page3DLabel",        u"PageEffectLabel", u"PageMicLabel",
                          u"PageVirtual7p1Label"};
const Names kWindowFoot = {u"LEDImage", u"SyncLabel", u"Menu1Image", u"Menu2Image", u"Menu3Image"};

TEST(KeyboardFocusOrder, EveryPageInReadingOrderBetweenTheWindowsOwnControls) {
    struct Case {
        int page;
        Names controls;
    };
    // Graphite puts the LED at the foot, left; the page's controls form one row where a tall
    // slider track overlaps them, read left to right.
    const Case cases[] = {
        {0,
         {u"EQEQENImage", u"EQ3DENImage", u"EQResetImage", u"EQ60HzSliderImage",
          u"EQ300HzSliderImage", u"EQ1200HzSliderImage", u"EQ3600HzSliderImage",
          u"EQ12000HzSliderImage", u"EQS1Image", u"EQS2Image", u"EQS3Image", u"EQS4Image"}},
        {1,
         {u"D33DENImage", u"D3FBMImage", u"D3ResetImage", u"D3LAlphaSliderImage",
          u"D3LBetaSliderImage", u"D3AlphaImage", u"D3BetaImage", u"D3RAlphaSliderImage",
          u"D3RBetaSliderImage"}},
        {2,
         {u"EffectButtonNonImage", u"EffectButtonTheaterImage", u"EffectButtonStoneGalleryImage",
          u"EffectButtonLivingroomImage", u"EffectButtonBathroomImage"}},
        {3, {u"MicSliderImage", u"MicBoostImage", u"MicMuteImage", u"ListenImage"}},
        {4,
         {u"VirtualEnableImage", u"VirtualClockwiseImage", u"VirtualResetImage",
          u"VirtualCounterclockwiseImage"}},
    };
    // One world visits all five pages in turn, so each page's order is checked after the previous
    // page has been shown.
    KeyboardWorld world;
    for (const Case& c : cases) {
        world.Click(kPageTabs[c.page]);
        Names expected = kWindowTop;
        expected.insert(expected.end(), c.controls.begin(), c.controls.end());
        expected.insert(expected.end(), kWindowFoot.begin(), kWindowFoot.end());
        // The sync switch acts on the equalizer and 3D pages only.
        if (c.page > 1) std::erase(expected, u"SyncLabel");
        EXPECT_EQ(world.Order(), expected) << "page " << c.page;
    }
}

TEST(KeyboardFocusOrder, TabWrapsShiftTabGoesBackAndTheFocusSurvivesARepaint) {
    KeyboardWorld world;
    EXPECT_EQ(world.FocusedName(), u"") << "no focus before the keyboard is used";
    // With no focus yet, Shift+Tab starts from the end of the order.
    world.Key(PanelKey::Tab, true);
    EXPECT_EQ(world.FocusedName(), u"Menu3Image") << "Shift+Tab from nothing: the last";
    world.Key(PanelKey::Tab);
    EXPECT_EQ(world.FocusedName(), u"MinimizeImage") << "wraps to the first";
    world.Key(PanelKey::Tab, true);
    EXPECT_EQ(world.FocusedName(), u"Menu3Image") << "and back";
    // Building the reader's list must leave the focus where it was.
    world.Panel().AccessibleControls();
    EXPECT_EQ(world.FocusedName(), u"Menu3Image");

    // A language switch keeps the control; the mouse hides the mark but the focus stays.
    world.Panel().LanguageMenuClick(1);
    EXPECT_EQ(world.FocusedName(), u"Menu3Image");
    // A mouse press at (0,0) hides the mark, so FocusedName turns empty, yet the reader's element
    // below still reports the focus.
    world.Panel().LeftButtonDown({0, 0});
    EXPECT_EQ(world.FocusedName(), u"");
    EXPECT_TRUE(world.Element(u"Menu3Image").focused);
}

TEST(KeyboardFocusOrder, AFocusedControlThatHidesHandsTheFocusToTheSelectedPageTab) {
    KeyboardWorld world;
    // After the mouse puts the focus on the microphone tab, Tab goes on from that tab to the next
    // one, not from EQS2Image.
    world.FocusOn(u"EQS2Image");
    world.Click(u"PageMicLabel");  // with the mouse: the focus follows the press
    world.Key(PanelKey::Tab);
    EXPECT_EQ(world.FocusedName(), u"PageVirtual7p1Label");

    world.FocusOn(u"MicMuteImage");
    // Ctrl+Tab selects the next page. MicMuteImage hides with the microphone page, so the focus
    // moves to the newly selected tab.
    world.Key(PanelKey::Tab, false, true);  // Ctrl+Tab
    EXPECT_EQ(world.Panel().Window().CurrentPage(), SettingsPage::kVirtual71);
    EXPECT_EQ(world.FocusedName(), u"PageVirtual7p1Label");
    // Virtual 7.1 is the last tab, so the next Ctrl+Tab wraps to the equalizer page.
    world.Key(PanelKey::Tab, false, true);
    EXPECT_EQ(world.Panel().Window().CurrentPage(), SettingsPage::kEq) << "wraps";
    world.Key(PanelKey::Tab, true, true);
    EXPECT_EQ(world.Panel().Window().CurrentPage(), SettingsPage::kVirtual71)
        << "Ctrl+Shift+Tab goes back";

    // A skin switch that left the control without a picture takes it out of the order.
    world.FocusOn(u"VirtualResetImage");
    // Hidden by setting the field directly; the focus must leave it for the selected page tab with
    // no key pressed.
    world.At(u"VirtualResetImage").visible = false;
    EXPECT_EQ(world.FocusedName(), u"PageVirtual7p1Label");
}

// Worked with EqSliderTop 70 and SliderRange 120, so the equalizer knob runs from 70 to 190 and a
// page is 12 pixels: from 130, up gives 118 and down gives 142, and a page down from 185 stops at
// 190.
TEST(SliderSteps, OneStepIsTheNextReadableValueAndAPageATenthOfTheTravel) {
    SkinLayout layout;
    layout.EqSliderTop = 70;
    layout.MicSliderTop = 78;
    layout.SliderRange = 120;
    struct Case {
        int tag;
        int top;
        bool raise;
        int step;
        int page;
    };
    const Case cases[] = {
        {29, 130, true, 129, 118},  // an equalizer pixel always changes the band code
        {29, 130, false, 131, 142},
        {29, 70, true, 70, 70},      // at the top end nothing moves
        {29, 185, false, 186, 190},  // held at the bottom end
        {29, 190, false, 190, 190},
        // A 3D value covers eight places; the knob stops where the value starts to read.
        {35, D3TopFromValue(10, 120), true, D3TopFromValue(11, 120) + 7, 133},
        {35, D3TopFromValue(10, 120), false, D3TopFromValue(9, 120), 157},
        {35, 225, false, 225, 225},
        {38, MicPlaceFromPercent(50, layout), true, 136, 126},
        {38, 78, true, 78, 78},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StepTarget(c.tag, c.top, c.raise, layout), c.step) << c.tag << " at " << c.top;
        EXPECT_EQ(PageTarget(c.tag, c.top, c.raise, layout), c.page) << c.tag << " at " << c.top;
        const int step = StepTarget(c.tag, c.top, c.raise, layout);
        // A step that moves must be the nearest change. Raising lowers top, so the place one back
        // toward the start is step + 1; that place must still read the start value, while the
        // step's own place reads differently.
        if (step != c.top) {
            EXPECT_NE(SliderValueAt(c.tag, step, layout), SliderValueAt(c.tag, c.top, layout));
            EXPECT_EQ(SliderValueAt(c.tag, step - (c.raise ? -1 : 1), layout),
                      SliderValueAt(c.tag, c.top, layout))
                << "no nearer place reads differently";
        }
    }
    // Place 137, one below the step target 136, still reads 50, so a step has to cross more than
    // one pixel.
    EXPECT_EQ(SliderValueAt(38, 137, layout), 50) << "the microphone's 1 % is more than a pixel";
}

// The same change made with the keys in one world and with the mouse in another sends the same
// traffic, shows the same and warns the same.
TEST(KeyboardTraffic, KeysTakeTheMousePath) {
    // The device field chooses whether the sound device is unplugged first. An empty tab leaves
    // the first page shown. The mouse field names the control clicked, or the knob dragged by the
    // keys' move.
    struct Case {
        const char* what;
        bool device;
        std::u16string_view tab;
        std::u16string_view focus;
        std::vector<PanelKey> keys;
        std::u16string_view mouse;  // control clicked, or knob dragged by the keys' move
    };
    const Case cases[] = {
        {"equalizer knob up and a page down",
         true,
         u"PageEQLabel",
         u"EQ300HzSliderImage",
         {PanelKey::Up, PanelKey::Up, PanelKey::Right, PanelKey::PageDown},
         u"EQ300HzSliderImage"},
        {"3D knob down",
         true,
         u"Page3DLabel",
         u"D3RBetaSliderImage",
         {PanelKey::Left, PanelKey::Down, PanelKey::PageUp},
         u"D3RBetaSliderImage"},
        {"microphone gain up",
         true,
         u"PageMicLabel",
         u"MicSliderImage",
         {PanelKey::PageUp, PanelKey::Up},
         u"MicSliderImage"},
        {"preset by Space", true, u"PageEQLabel", u"EQS3Image", {PanelKey::Space}, u"EQS3Image"},
        {"switch by Enter",
         true,
         u"PageEQLabel",
         u"EQEQENImage",
         {PanelKey::Enter},
         u"EQEQENImage"},
        {"reset by Space",
         true,
         u"Page3DLabel",
         u"D3ResetImage",
         {PanelKey::Space},
         u"D3ResetImage"},
        {"locked button without device", false, u"", u"EQS2Image", {PanelKey::Space}, u"EQS2Image"},
        {"knob without device",
         false,
         u"",
         u"EQ60HzSliderImage",
         {PanelKey::Up},
         u"EQ60HzSliderImage"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both worlds get the same preparation: an unplug reaches the panel only through
        // OnDeviceChange for each notice, and the timeline is cleared so that only the compared
        // actions' traffic remains.
        auto prepare = [&](KeyboardWorld& world) {
            if (!c.device) {
                world.world.Unplug(world.sound);
                for (const DeviceChange& change : world.world.TakeNotices())
                    world.Panel().OnDeviceChange(change);
            }
            if (!c.tab.empty()) world.Click(c.tab);
            world.timeline.clear();
        };
        KeyboardWorld keys;
        KeyboardWorld mouse;
        prepare(keys);
        prepare(mouse);
        keys.FocusOn(c.focus);
        for (PanelKey key : c.keys) {
            // The knob's move under each key is measured, so the mouse world can drag it the same
            // number of pixels.
            const int before = keys.At(c.focus).top;
            EXPECT_TRUE(keys.Key(key));
            const int moved = keys.At(c.focus).top - before;
            // ControlForTag can give null; a control without a tagged entry is clicked, not
            // dragged.
            const TaggedControl* pressed = ControlForTag(mouse.At(c.mouse).tag);
            if (pressed && pressed->kind == TagKind::Knob) {
                // Without a device the knob may not move, so the mouse drags it one pixel to still
                // go through the drag path.
                EXPECT_TRUE(moved != 0 || !c.device);
                mouse.Drag(c.mouse, 0, c.device ? moved : 1);
            } else {
                mouse.Click(c.mouse);
            }
        }
        // Each message must agree in kind, bytes and code, in the same order.
        ASSERT_EQ(keys.timeline.size(), mouse.timeline.size());
        for (std::size_t i = 0; i < keys.timeline.size(); ++i) {
            EXPECT_EQ(keys.timeline[i].kind, mouse.timeline[i].kind) << i;
            EXPECT_EQ(keys.timeline[i].bytes, mouse.timeline[i].bytes) << i;
            EXPECT_EQ(keys.timeline[i].code, mouse.timeline[i].code) << i;
        }
        EXPECT_EQ(keys.host.warnings, mouse.host.warnings);
        EXPECT_EQ(keys.Panel().AccessibleControls().size(),
                  mouse.Panel().AccessibleControls().size());
        // Both worlds took the same steps, so their element lists line up index by index.
        const Names order = keys.Order();
        const auto keyElements = keys.Panel().AccessibleControls();
        const auto mouseElements = mouse.Panel().AccessibleControls();
        for (std::size_t i = 0; i < keyElements.size(); ++i) {
            EXPECT_EQ(keyElements[i].value, mouseElements[i].value) << U16ToUtf8(order[i]);
            EXPECT_EQ(keyElements[i].checked, mouseElements[i].checked) << U16ToUtf8(order[i]);
        }
        if (!c.device) {
            // Each no-device case presses a single key, so exactly one warning is expected.
            EXPECT_EQ(keys.host.warnings.size(), 1u);
        }
    }
}

TEST(KeyboardTraffic, AScreenReadersPressIsTheKeyboardsPressOnThatElement) {
    // Gives order.size() when the name is absent.
    auto indexOf = [](KeyboardWorld& world, std::u16string_view name) {
        const Names order = world.Order();
        return static_cast<std::size_t>(std::find(order.begin(), order.end(), name) -
                                        order.begin());
    };
    for (std::u16string_view name : {u"EQS3Image", u"EQEQENImage", u"Page3DLabel"}) {
        SCOPED_TRACE(U16ToUtf8(name));
        // The reader world never gets the keyboard focus first, so its press alone must put the
        // focus on the control.
        KeyboardWorld reader;
        KeyboardWorld keys;
        // Construction traffic is cleared so only the press's messages are compared.
        reader.timeline.clear();
        keys.FocusOn(name);
        keys.timeline.clear();
        ASSERT_TRUE(
            reader.Panel().PressAccessible(*reader.Panel().ReaderRequestAt(indexOf(reader, name))));
        keys.Key(PanelKey::Space);
        EXPECT_EQ(reader.FocusedName(), name);
        ASSERT_EQ(reader.timeline.size(), keys.timeline.size());
        for (std::size_t i = 0; i < keys.timeline.size(); ++i) {
            EXPECT_EQ(reader.timeline[i].bytes, keys.timeline[i].bytes) << i;
        }
        EXPECT_EQ(reader.Panel().AccessibleControls(), keys.Panel().AccessibleControls());
    }

    KeyboardWorld world;
    // A slider takes no press: the reader's request only focuses it, so no traffic is sent.
    const std::size_t knob = indexOf(world, u"EQ60HzSliderImage");
    world.timeline.clear();
    EXPECT_TRUE(world.Panel().PressAccessible(*world.Panel().ReaderRequestAt(knob)))
        << "a slider takes the focus, no press";
    EXPECT_TRUE(world.timeline.empty());
    EXPECT_TRUE(world.Panel().AccessibleControls()[knob].focused);
    const std::size_t count = world.Panel().AccessibleControls().size();
    // An index one past the last element yields no request.
    EXPECT_FALSE(world.Panel().ReaderRequestAt(count));
    // FocusAccessible moves the focus without pressing.
    EXPECT_TRUE(world.Panel().FocusAccessible(*world.Panel().ReaderRequestAt(0)));
    EXPECT_TRUE(world.Panel().AccessibleControls()[0].focused);
}

TEST(KeyboardTraffic, EqualizerStepsWriteTheBandAndEscHidesToTheTray) {
    KeyboardWorld world;
    world.FocusOn(u"EQ60HzSliderImage");
    const SkinLayout& layout = world.Panel().Window().Layout();
    // The knob starts at the middle of its travel. Up moves it one pixel, and PageUp moves it a
    // tenth of SliderRange.
    const int centre = layout.EqSliderTop + layout.SliderRange / 2;
    world.Key(PanelKey::Up);
    EXPECT_EQ(world.At(u"EQ60HzSliderImage").top, centre - 1);
    world.Key(PanelKey::PageUp);
    EXPECT_EQ(world.At(u"EQ60HzSliderImage").top, centre - 1 - layout.SliderRange / 10);
    // Less than half the travel is left, and twelve more pages cover more than that, so the knob
    // ends clamped at EqSliderTop.
    for (int i = 0; i < 12; ++i) world.Key(PanelKey::PageUp);
    EXPECT_EQ(world.At(u"EQ60HzSliderImage").top, layout.EqSliderTop);
    // The band's top value is 4095 (0x0FFF). The expected register bytes 0xFF and 0x0F are its low
    // and high bytes.
    EXPECT_EQ(world.Panel().Settings().eqBlock.bands[0], 4095);
    EXPECT_EQ(world.firmware().Register(288), 0xFF);
    EXPECT_EQ(world.firmware().Register(289), 0x0F);

    world.timeline.clear();
    // Shift+Tab moves back to EQResetImage. Up there returns false and sends nothing.
    world.Key(PanelKey::Tab, true);  // onto a button: arrows are not its keys
    EXPECT_FALSE(world.Key(PanelKey::Up));
    EXPECT_TRUE(world.timeline.empty());

    // Escape shows up as a HideToTray call recorded by the host.
    world.Key(PanelKey::Escape);
    ASSERT_FALSE(world.host.calls.empty());
    EXPECT_EQ(world.host.calls.back().what, "HideToTray");
}

TEST(AccessibleDescription, EveryControlOfEveryPageHasANameAndARoleInEveryShippedLanguage) {
    KeyboardWorld world;
    // The panel ships three languages, and each one is checked on every page.
    const std::size_t languages = world.Panel().Window().LanguageMenu().size();
    ASSERT_EQ(languages, 3u);
    for (std::size_t language = 0; language < languages; ++language) {
        world.Panel().LanguageMenuClick(language);
        for (auto tab : kPageTabs) {
            world.Click(tab);
            const Names order = world.Reading();
            const auto elements = world.Panel().AccessibleControls();
            ASSERT_EQ(elements.size(), order.size());
            for (std::size_t i = 0; i < elements.size(); ++i) {
                const AccessibleElement& e = elements[i];
                EXPECT_FALSE(e.name.empty()) << U16ToUtf8(order[i]) << " in language " << language;
                // Sliders alone carry a value, and they are the only controls with no default
                // action; every element also needs a positive width.
                EXPECT_EQ(e.role == AccessibleRole::Slider, !e.value.empty())
                    << U16ToUtf8(order[i]);
                // Every control but a slider can be pressed by a reader.
                EXPECT_EQ(e.role == AccessibleRole::Slider, e.defaultAction.empty())
                    << U16ToUtf8(order[i]);
                EXPECT_GT(e.place.width, 0);
            }
        }
    }
}

TEST(AccessibleDescription, APressIsAnnouncedInTheUsersLanguageAndInEnglishWhereItLacksTheText) {
    KeyboardWorld world;
    const auto& folders = world.Panel().Window().ListBoxLanguageMap();
    // The folder's index in ListBoxLanguageMap is used as the menu index; the assert confirms the
    // menu chose that folder.
    auto choose = [&](std::u16string_view folder) {
        world.Panel().LanguageMenuClick(static_cast<std::size_t>(
            std::find(folders.begin(), folders.end(), folder) - folders.begin()));
        ASSERT_EQ(world.Panel().Window().CurrentLanguage(), folder);
    };
    choose(u"Deutsch");
    struct Case {
        std::u16string_view control;
        std::u16string_view action;
    };
    const Case german[] = {{u"Menu1Image", u"Dr\u00fccken"},
                           {u"EQEQENImage", u"Aktivieren"},
                           {u"EQS2Image", u"Aktivieren"},
                           {u"Page3DLabel", u"Wechseln"},
                           {u"EQ60HzSliderImage", u""}};
    for (const Case& c : german) {
        EXPECT_EQ(world.Element(c.control).defaultAction, c.action) << U16ToUtf8(c.control);
    }
    // With the switch now on, its action names the change the next press makes.
    world.Click(u"EQEQENImage");
    EXPECT_EQ(world.Element(u"EQEQENImage").defaultAction, u"Deaktivieren");

    // A language file from before the presses were worded.
    const std::u16string file = test::kPanelAppDir + u"Language\\Deutsch\\Language.ini";
    std::vector<uint8_t> bytes = world.files.FileBytes(file);
    for (std::string_view key : {"ActionPress=", "ActionUncheck="}) {
        // Each ASCII character of the key is followed by a zero byte, as the file stores it.
        std::vector<uint8_t> wide;  // the key as the UTF-16LE file holds it
        for (char c : key) wide.insert(wide.end(), {static_cast<uint8_t>(c), 0});
        const auto at = std::search(bytes.begin(), bytes.end(), wide.begin(), wide.end());
        ASSERT_NE(at, bytes.end()) << key;
        const uint8_t lineEnd[] = {'\n', 0};
        const auto end = std::search(at, bytes.end(), std::begin(lineEnd), std::end(lineEnd));
        // end + 2 also removes the two bytes of the line's end, so the whole line goes.
        bytes.erase(at, end + 2);
    }
    world.files.PutFile(file, bytes);
    // Switching away and back makes the panel read the edited file again. The two removed texts
    // fall back to English, while texts still in the file stay German.
    choose(u"English");
    choose(u"Deutsch");
    EXPECT_EQ(world.Element(u"Menu1Image").defaultAction, u"Press");
    EXPECT_EQ(world.Element(u"EQEQENImage").defaultAction, u"Uncheck");
    EXPECT_EQ(world.Element(u"EQS2Image").defaultAction, u"Aktivieren");
}

TEST(AccessibleDescription, NamesRolesAndStatesFollowThePanel) {
    KeyboardWorld world;
    const auto& folders = world.Panel().Window().ListBoxLanguageMap();
    world.Panel().LanguageMenuClick(static_cast<std::size_t>(
        std::find(folders.begin(), folders.end(), u"English") - folders.begin()));
    ASSERT_EQ(world.Panel().Window().CurrentLanguage(), u"English");
    struct Case {
        std::u16string_view tab;
        std::u16string_view control;
        std::u16string name;
        AccessibleRole role;
    };
    using R = AccessibleRole;
    // Each case shows its tab first, so the control is on screen when its name and role are read.
    const Case cases[] = {
        {u"PageEQLabel", u"CloseImage", u"Close to the tray", R::PushButton},
        {u"PageEQLabel", u"MinimizeImage", u"Minimize", R::PushButton},
        {u"PageEQLabel", u"LEDImage", u"Device light", R::CheckButton},
        {u"PageEQLabel", u"PageEffectLabel", u"Room effects", R::PageTab},
        {u"PageEQLabel", u"SyncLabel", u"Sync to device", R::CheckButton},
        {u"PageEQLabel", u"Menu1Image", u"Save", R::PushButton},
        {u"PageEQLabel", u"EQEQENImage", u"EQ ON", R::CheckButton},
        {u"PageEQLabel", u"EQS2Image", u"S2", R::RadioButton},
        {u"PageEQLabel", u"EQ1200HzSliderImage", u"1.2 kHz", R::Slider},
        {u"Page3DLabel", u"D3AlphaImage", u"Alpha link, independent", R::PushButton},
        {u"Page3DLabel", u"D3RBetaSliderImage", u"Right channel beta", R::Slider},
        {u"PageEffectLabel", u"EffectButtonStoneGalleryImage", u"Bathroom", R::RadioButton},
        {u"PageMicLabel", u"MicSliderImage", u"Microphone gain", R::Slider},
        {u"PageVirtual7p1Label", u"VirtualClockwiseImage", u"Rotate left", R::CheckButton},
    };
    for (const Case& c : cases) {
        world.Click(c.tab);
        const AccessibleElement e = world.Element(c.control);
        EXPECT_EQ(e.name, c.name) << U16ToUtf8(c.control);
        EXPECT_EQ(e.role, c.role) << U16ToUtf8(c.control);
    }

    world.Click(u"Page3DLabel");
    // Each click flips the alpha link, and the control's name carries the link's state.
    world.Click(u"D3AlphaImage");
    EXPECT_EQ(world.Element(u"D3AlphaImage").name, u"Alpha link, independent");
    world.Click(u"D3AlphaImage");
    EXPECT_EQ(world.Element(u"D3AlphaImage").name, u"Alpha link, together");
    EXPECT_EQ(world.Element(u"D3LAlphaSliderImage").value, u"10");
    // With the link together, one Up on the left knob raises both alpha values from 10 to 11.
    world.FocusOn(u"D3LAlphaSliderImage");
    world.Key(PanelKey::Up);
    EXPECT_EQ(world.Element(u"D3LAlphaSliderImage").value, u"11");
    EXPECT_EQ(world.Element(u"D3RAlphaSliderImage").value, u"11") << "linked";
    EXPECT_TRUE(world.Element(u"D3LAlphaSliderImage").focused);
    EXPECT_FALSE(world.Element(u"D3RAlphaSliderImage").focused);
    EXPECT_TRUE(world.Element(u"Page3DLabel").checked);
    EXPECT_FALSE(world.Element(u"PageEQLabel").checked);

    world.Click(u"PageMicLabel");
    // The slider's value is read from MicValueLabel's caption, so setting the caption alone
    // changes what a reader hears.
    world.At(u"MicValueLabel").caption = u"42";  // as the endpoint's read-back shows it
    EXPECT_EQ(world.Element(u"MicSliderImage").value, u"42");

    world.Click(u"PageEQLabel");
    EXPECT_FALSE(world.Element(u"EQEQENImage").checked);
    world.Click(u"EQEQENImage");
    EXPECT_TRUE(world.Element(u"EQEQENImage").checked);
    // Clicking the preset's label selects its image, and selecting S4 clears S1.
    world.Click(u"EQS4Label");
    EXPECT_TRUE(world.Element(u"EQS4Image").checked);
    EXPECT_FALSE(world.Element(u"EQS1Image").checked);
    // A push button held by the mouse shows pressed until its release.
    const Point save = world.Middle(u"Menu2Image");
    world.Panel().LeftButtonDown(save);
    EXPECT_TRUE(world.Element(u"Menu2Image").pressed);
    world.dialogs.answer.reset();
    // Released at (0,0), away from the button, the pressed state still clears.
    world.Panel().LeftButtonUp({0, 0});
    EXPECT_FALSE(world.Element(u"Menu2Image").pressed);

    for (auto name : {u"EQS1Image", u"EQ60HzSliderImage", u"PageMicLabel", u"Menu3Image",
                      u"SyncLabel", u"CloseImage"}) {
        EXPECT_FALSE(world.Element(name).unavailable) << U16ToUtf8(name);
    }
    // Unplugged, the device's controls turn unavailable, while the window's own close and minimize
    // buttons stay available.
    world.world.Unplug(world.sound);
    for (const DeviceChange& change : world.world.TakeNotices())
        world.Panel().OnDeviceChange(change);
    for (auto name :
         {u"EQS1Image", u"EQ60HzSliderImage", u"PageMicLabel", u"Menu3Image", u"SyncLabel"}) {
        EXPECT_TRUE(world.Element(name).unavailable) << U16ToUtf8(name);
    }
    for (auto name : {u"CloseImage", u"MinimizeImage"}) {
        EXPECT_FALSE(world.Element(name).unavailable) << U16ToUtf8(name);
    }
}

// Where the sync switch cannot act, the window draws it disabled, Tab passes it by and a reader
// hears it is unavailable; where it acts, all three say so.
TEST(SyncAvailability, WindowKeyboardAndReaderAgreeOnEveryPageWithAndWithoutTheDevice) {
    struct Case {
        bool device;
        int page;
        bool acts;
    };
    // The switch acts only on pages 0 and 1 with the device present; without the device it does
    // not act even on the equalizer page.
    const Case cases[] = {{true, 0, true},  {true, 1, true},  {true, 2, false},
                          {true, 3, false}, {true, 4, false}, {false, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "page " << c.page << (c.device ? "" : ", no device"));
        KeyboardWorld world;
        world.Click(kPageTabs[c.page]);
        if (!c.device) {
            world.world.Unplug(world.sound);
            for (const DeviceChange& change : world.world.TakeNotices())
                world.Panel().OnDeviceChange(change);
        }
        // The label and its image must both be enabled, or both disabled.
        EXPECT_EQ(world.At(u"SyncLabel").enabled, c.acts);
        EXPECT_EQ(world.At(u"SyncImage").enabled, c.acts);
        const Names order = world.Order();
        EXPECT_EQ(std::count(order.begin(), order.end(), u"SyncLabel"), c.acts ? 1 : 0);
        EXPECT_EQ(world.Element(u"SyncLabel").unavailable, !c.acts);
        bool tabReached = false;
        // order.size() + 1 presses go round the whole order from any start, wrap included, so
        // every control in it takes the focus at least once.
        for (std::size_t i = 0; i <= order.size(); ++i) {
            world.Key(PanelKey::Tab);
            tabReached = tabReached || world.FocusedName() == u"SyncLabel";
        }
        EXPECT_EQ(tabReached, c.acts);
    }
}

}  // namespace
}  // namespace tonedeck
