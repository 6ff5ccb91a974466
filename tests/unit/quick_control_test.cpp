// The tray quick menu and the hotkey actions on the simulated world with the shipped data: an
// action sends what the window's button sends and the window shows it, the menu greys what the
// window locks without the device, and its checks follow the panel.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "common/ini_decode.h"
#include "common/text.h"
#include "panel/settings/register_map.h"
#include "panel/window/control_table.h"
#include "panel/window/focus_order.h"
#include "panel_observations.h"
#include "panel_world.h"
#include "tool_run.h"

namespace tonedeck {
namespace {

using test::Looks;

using Started = test::StartedPanel;

// Searches depth first and checks an item's own action before its sub-items, so the first match in
// menu order wins. Separators and submenus never match themselves, and nullptr comes back when
// nothing matches.
const QuickMenuItem* Item(const std::vector<QuickMenuItem>& menu, QuickAction action) {
    for (const QuickMenuItem& item : menu) {
        if (item.kind == QuickMenuItem::Kind::Action && item.action == action) return &item;
        if (auto inner = Item(item.items, action)) return inner;
    }
    return nullptr;
}

struct ClickCase {
    QuickAction action;
    const char16_t* control;  // the window's control that does the same
    const char16_t* page;     // the tab that shows it, or nullptr for the main window
};

// Each case starts two fresh panels: one clicks the window's control, the other runs the quick
// action. NextPreset pairs with S2 because both panels start on S1.
TEST(QuickControl, EachActionSendsAndShowsWhatItsButtonDoes) {
    const ClickCase cases[] = {
        {QuickAction::Preset3, u"EQS3Image", u"PageEQLabel"},
        {QuickAction::NextPreset, u"EQS2Image", u"PageEQLabel"},
        {QuickAction::Equalizer, u"EQEQENImage", u"PageEQLabel"},
        {QuickAction::Sound3D, u"EQ3DENImage", u"PageEQLabel"},
        {QuickAction::EffectBathroom, u"EffectButtonStoneGalleryImage", u"PageEffectLabel"},
        {QuickAction::EffectNone, u"EffectButtonNonImage", u"PageEffectLabel"},
        {QuickAction::Virtual, u"VirtualEnableImage", u"PageVirtual7p1Label"},
        {QuickAction::MicMute, u"MicMuteImage", u"PageMicLabel"},
        {QuickAction::Listen, u"ListenImage", u"PageMicLabel"},
        {QuickAction::Led, u"LEDImage", nullptr},
    };
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(U16ToUtf8(QuickActionOf(c.action).configName));
        Started byMouse, byMenu;
        for (Started* world : {&byMouse, &byMenu}) {
            // The tab is opened and the timeline cleared on both panels, so only the action's own
            // traffic is compared.
            if (c.page) world->Click(c.page);
            world->timeline.clear();
        }
        byMouse.Click(c.control);
        const PanelController::QuickRun run = byMenu.Panel().RunQuickAction(c.action);
        EXPECT_TRUE(run.ran);
        test::ExpectSameEffect(byMenu, byMouse);
    }
}

TEST(QuickControl, WithoutTheDeviceTheLockedItemsAreGreyAndActionsOnlyTellTheUser) {
    Started world;
    // While the device is present, every item but a separator is enabled.
    for (const QuickMenuItem& item : world.Panel().QuickMenu()) {
        if (item.kind == QuickMenuItem::Kind::Separator) continue;
        EXPECT_TRUE(item.enabled) << U16ToUtf8(item.caption);
    }
    // Unplug only queues notices; the panel learns of the change when they are passed to
    // OnDeviceChange.
    world.world.Unplug(world.sound);
    for (const DeviceChange& change : world.world.TakeNotices()) {
        world.Panel().OnDeviceChange(change);
    }
    ASSERT_FALSE(world.Panel().Settings().devicePresent);
    const auto menu = world.Panel().QuickMenu();
    for (const QuickActionInfo& info : QuickActionTable()) {
        // NextPreset has no menu item, so Item would return nullptr for it.
        if (info.action == QuickAction::NextPreset) continue;  // no menu item
        const QuickMenuItem* item = Item(menu, info.action);
        ASSERT_NE(item, nullptr) << U16ToUtf8(info.configName);
        // Every action the menu offers changes the device.
        EXPECT_FALSE(item->enabled) << U16ToUtf8(info.configName);
    }
    // The top-level submenus are greyed as well.
    for (const QuickMenuItem& item : menu) {
        if (item.kind == QuickMenuItem::Kind::Submenu) {
            EXPECT_FALSE(item.enabled);
        }
    }

    // Snapshots how every control looks, so the refused action can be shown to change nothing
    // visible.
    const auto looks = Looks(world.Panel().Window().Controls());
    world.timeline.clear();
    const PanelController::QuickRun run = world.Panel().RunQuickAction(QuickAction::Preset2);
    EXPECT_FALSE(run.ran);
    // The refusal comes back as the language's LabelWarning caption in the notification, not as a
    // warning box.
    EXPECT_EQ(run.notification, world.Panel().Window().Language().Entry(u"LabelWarning").caption);
    EXPECT_TRUE(world.host.warnings.empty()) << "no box from the tray";
    EXPECT_EQ(world.Panel().Settings().currentPreset, 1);
    EXPECT_EQ(Looks(world.Panel().Window().Controls()), looks);
    // An empty timeline means nothing was sent to the device.
    EXPECT_TRUE(world.timeline.empty());
}

TEST(QuickControl, ChecksFollowThePanelWhicheverWayItChanged) {
    Started world;
    // The menu is rebuilt on each call, so the check reflects the state at that moment.
    auto checked = [&world](QuickAction action) {
        return Item(world.Panel().QuickMenu(), action)->checked;
    };
    EXPECT_TRUE(checked(QuickAction::Preset1));
    EXPECT_TRUE(checked(QuickAction::EffectNone));
    EXPECT_FALSE(checked(QuickAction::Equalizer));

    EXPECT_TRUE(world.Panel().RunQuickAction(QuickAction::Preset3).ran);
    EXPECT_FALSE(checked(QuickAction::Preset1));
    EXPECT_TRUE(checked(QuickAction::Preset3));
    // SXLabel, the current preset's label, now shows S3's caption.
    EXPECT_EQ(world.At(u"SXLabel").caption, world.At(u"EQS3Label").caption) << "the window follows";

    world.Click(u"PageEffectLabel");
    world.Click(u"EffectButtonTheaterImage");
    EXPECT_TRUE(checked(QuickAction::EffectTheater));
    EXPECT_FALSE(checked(QuickAction::EffectNone));

    world.Click(u"PageEQLabel");
    world.Click(u"EQEQENImage");
    EXPECT_TRUE(checked(QuickAction::Equalizer));
    EXPECT_EQ(world.firmware().Register(297) & kEqBypassBit, 0);
    // The same switch from the menu turns it off again, and the device's bypass bit is set.
    world.Panel().RunQuickAction(QuickAction::Equalizer);
    EXPECT_FALSE(checked(QuickAction::Equalizer));
    EXPECT_NE(world.firmware().Register(297) & kEqBypassBit, 0);

    // The test only needs the LED check to flip, whatever state it started in.
    const bool led = checked(QuickAction::Led);
    world.Panel().RunQuickAction(QuickAction::Led);
    EXPECT_NE(checked(QuickAction::Led), led);
}

// "Listen to this device": the menu's check shows what the endpoint reports, a press goes to
// the endpoint, and a refusal for want of rights is said, not hidden.
TEST(QuickControl, ListenShowsTheEndpointAndSaysWhenWindowsRefuses) {
    Started world;
    // The first simulated capture endpoint; the test checks its listen flag directly.
    SimCaptureEndpoint& endpoint = world.audio.endpoints.front();
    auto checked = [&world] {
        return Item(world.Panel().QuickMenu(), QuickAction::Listen)->checked;
    };
    EXPECT_FALSE(checked());
    world.Click(u"PageMicLabel");

    world.Click(u"ListenLabel");
    EXPECT_EQ(endpoint.listen, true);
    EXPECT_TRUE(checked());
    EXPECT_TRUE(world.host.warnings.empty());

    // From here on, writes to the endpoint's listen setting are refused.
    endpoint.listenWriteDenied = true;
    world.Click(u"ListenImage");
    // The endpoint keeps true and the menu check follows the endpoint, not the click.
    EXPECT_EQ(endpoint.listen, true) << "Windows kept it";
    EXPECT_TRUE(checked()) << "and so does the panel";
    ASSERT_EQ(world.host.warnings.size(), 1u);
    EXPECT_EQ(U16ToUtf8(world.host.warnings[0]),
              "Only an administrator can switch \"Listen to this device\" for this microphone, "
              "in Windows' Sound settings.");
    world.host.warnings.clear();
}

// An empty end never matches, so an empty picture name cannot pass the picture check.
bool EndsWith(const std::u16string& text, const std::u16string& end) {
    return !end.empty() && text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// On the page that shows: for every button the menu reaches (and every switch showing the same
// state), the menu's check and grey, the window's picture and the screen reader's element agree.
void ExpectOneStory(Started& world, const std::string& step) {
    const MainWindow& window = world.Panel().Window();
    const ControlModel& controls = window.Controls();
    const auto menu = world.Panel().QuickMenu();
    const auto order = ReadingOrder(controls);
    const auto elements = world.Panel().AccessibleControls();
    // The index-by-index comparison below needs both lists to be the same length.
    ASSERT_EQ(order.size(), elements.size());
    for (const QuickActionInfo& info : QuickActionTable()) {
        if (info.action == QuickAction::NextPreset) continue;
        const QuickMenuItem& item = *Item(menu, info.action);
        for (int tag : TagsShowingAlike(info.tag)) {
            SCOPED_TRACE(step + ", tag " + std::to_string(tag));
            const TaggedControl& button = *ControlForTag(tag);
            const ControlId image = *controls.LastImageWithTag(tag);
            const std::u16string up =
                window.Skin().Entry(button.section, button.pictures[0]).fileName;
            const std::u16string down =
                window.Skin().Entry(button.section, button.pictures[1]).fileName;
            // If the two pictures were the same, the check could not tell the states apart.
            ASSERT_NE(up, down);
            EXPECT_TRUE(EndsWith(controls[image].picture, item.checked ? down : up))
                << U16ToUtf8(controls[image].picture) << " checked " << item.checked;
            int read = 0;
            for (std::size_t i = 0; i < order.size(); ++i) {
                if (controls[order[i].control].tag != tag) continue;
                ++read;
                EXPECT_EQ(elements[i].checked, item.checked);
                EXPECT_EQ(elements[i].unavailable, !item.enabled);
            }
            EXPECT_EQ(read, controls.Showing(image) ? 1 : 0);
        }
    }
}

void ExpectOneStoryOnEveryPage(Started& world, const std::string& step) {
    ExpectOneStory(world, step);
    if (!world.Panel().Settings().devicePresent) return;  // the tabs only warn
    for (auto tab : {u"PageEQLabel", u"Page3DLabel", u"PageEffectLabel", u"PageMicLabel",
                     u"PageVirtual7p1Label"}) {
        world.Click(tab);
        ExpectOneStory(world, step + " on " + U16ToUtf8(tab));
    }
}

TEST(QuickControl, WindowMenuAndScreenReaderShowOneState) {
    Started world;
    auto run = [&world](std::initializer_list<QuickAction> actions) {
        for (QuickAction action : actions) EXPECT_TRUE(world.Panel().RunQuickAction(action).ran);
    };
    struct Step {
        const char* what;
        std::function<void()> act;
    };
    // The steps run in order on one world, each building on the state the previous one left, and
    // every page is checked after each step.
    const Step steps[] = {
        {"started", [] {}},
        {"preset 3, equalizer and 3D from the menu",
         [&] {
             run({QuickAction::Preset3, QuickAction::Equalizer, QuickAction::Sound3D});
         }},
        {"theater and the 3D page's switch by mouse",
         [&] {
             world.Click(u"PageEffectLabel");
             world.Click(u"EffectButtonTheaterImage");
             world.Click(u"Page3DLabel");
             world.Click(u"D33DENImage");
         }},
        {"muted, LED off, virtual 7.1 on, next preset",
         [&] {
             run({QuickAction::MicMute, QuickAction::Led, QuickAction::Virtual,
                  QuickAction::NextPreset});
         }},
        {"the device gone",
         [&] {
             world.world.Unplug(world.sound);
             for (const DeviceChange& change : world.world.TakeNotices()) {
                 world.Panel().OnDeviceChange(change);
             }
         }},
    };
    for (const Step& step : steps) {
        step.act();
        ExpectOneStoryOnEveryPage(world, step.what);
    }
    EXPECT_FALSE(world.Panel().Settings().devicePresent);
    // Preset 3 followed by a next preset gives 4. Theater, clicked in the second step, is stored
    // as effect 2.
    EXPECT_EQ(world.Panel().Settings().currentPreset, 4);
    EXPECT_EQ(world.Panel().Settings().currentEffect, 2);
}

TEST(QuickControl, NotificationsNameWhatTheActionLeft) {
    Started world;
    struct Step {
        QuickAction action;
        const char16_t* notification;
    };
    // NextPreset wraps from S4 to S1, and repeating a switch alternates its text.
    const Step steps[] = {
        {QuickAction::NextPreset, u"Preset S2"},
        {QuickAction::NextPreset, u"Preset S3"},
        {QuickAction::Preset4, u"Preset S4"},
        {QuickAction::NextPreset, u"Preset S1"},
        {QuickAction::MicMute, u"Microphone muted"},
        {QuickAction::MicMute, u"Microphone on"},
        {QuickAction::Equalizer, u"Equalizer on"},
        {QuickAction::Equalizer, u"Equalizer off"},
        {QuickAction::Virtual, u"Virtual 7.1 on"},
        {QuickAction::EffectLivingroom, u"Room effect: Living room"},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(U16ToUtf8(world.Panel().RunQuickAction(step.action).notification),
                  U16ToUtf8(step.notification));
    }
    // After the wrap the preset is 1 again, and virtual 7.1 is still on.
    EXPECT_EQ(world.Panel().Settings().currentPreset, 1);
    EXPECT_TRUE(world.Panel().Settings().virtualEnable);
}

// The texts are read when a language is loaded, not at every menu or hotkey.
TEST(QuickControl, TextsComeFromTheLanguageAndFallBackToEnglish) {
    Started world;
    const auto& languages = world.Panel().Window().ListBoxLanguageMap();
    const auto deutsch = std::find(languages.begin(), languages.end(), u"Deutsch");
    ASSERT_NE(deutsch, languages.end());
    const auto chooseDeutsch = [&] {
        // The position in the language list is the language menu's index.
        world.Panel().LanguageMenuClick(static_cast<std::size_t>(deutsch - languages.begin()));
    };
    chooseDeutsch();
    EXPECT_EQ(U16ToUtf8(Item(world.Panel().QuickMenu(), QuickAction::MicMute)->caption),
              "Mikrofon stummschalten");

    // A language made before the section existed still gives every item a caption, once it is
    // chosen again.
    const std::u16string file = test::kPanelAppDir + u"Language\\Deutsch\\Language.ini";
    std::u16string text;
    const auto bytes = world.files.FileBytes(file);
    ASSERT_TRUE(DecodeIniText(bytes, DetectIniEncoding(bytes), text));
    // Drops [QuickControl] and everything after it. If the section is absent, npos keeps the whole
    // text.
    text = text.substr(0, text.find(u"[QuickControl]"));
    // Rewritten as UTF-16 little-endian with its byte-order mark: each unit is stored low byte
    // first, then high byte.
    std::vector<uint8_t> shortened = {0xFF, 0xFE};
    for (char16_t c : text) {
        shortened.push_back(static_cast<uint8_t>(c & 0xFF));
        shortened.push_back(static_cast<uint8_t>(c >> 8));
    }
    world.files.PutFile(file, shortened);
    // Still German: the texts were read when the language was loaded, so changing the file alone
    // does not reach them.
    EXPECT_EQ(U16ToUtf8(Item(world.Panel().QuickMenu(), QuickAction::MicMute)->caption),
              "Mikrofon stummschalten");
    chooseDeutsch();
    const auto menu = world.Panel().QuickMenu();
    // Choosing the language again reads the shortened file, and each missing text falls back to
    // English.
    EXPECT_EQ(U16ToUtf8(Item(menu, QuickAction::MicMute)->caption), "Mute microphone");
    EXPECT_EQ(U16ToUtf8(Item(menu, QuickAction::Preset2)->caption), "Preset S2");
}

// The menu's own items below the quick ones follow the language as the quick items do, and each
// shipped language carries every text of the section.
TEST(QuickControl, EveryShippedLanguageNamesTheWholeMenu) {
    struct LanguageCase {
        const char16_t* folder;
        const char* language;
        const char* skin;
        const char* close;
    };
    const LanguageCase cases[] = {
        {u"English", "Language", "Skin", "Close"},
        {u"Deutsch", "Sprache", "Skin", "Schlie\u00dfen"},
        {u"Francais", "Langue", "Th\u00e8me", "Fermer"},
    };
    Started world;
    const auto& languages = world.Panel().Window().ListBoxLanguageMap();
    // A scratch folder for the tool runs, removed after the loop.
    const auto work = test::FreshFolder("quick-language");
    for (const LanguageCase& c : cases) {
        const std::string folder = U16ToUtf8(c.folder);
        SCOPED_TRACE(folder);
        const auto found = std::find(languages.begin(), languages.end(), c.folder);
        ASSERT_NE(found, languages.end());
        world.Panel().LanguageMenuClick(static_cast<std::size_t>(found - languages.begin()));
        const QuickTexts texts = world.Panel().CurrentQuickTexts();
        EXPECT_EQ(U16ToUtf8(texts.Text(u"MenuLanguage")), c.language);
        EXPECT_EQ(U16ToUtf8(texts.Text(u"MenuSkin")), c.skin);
        EXPECT_EQ(U16ToUtf8(texts.Text(u"MenuClose")), c.close);

        const auto file =
            std::filesystem::path(TONEDECK_SOURCE_DIR) / "data/Language" / folder / "Language.ini";
        // The check-language tool runs on the source tree's file and must exit with 0; on failure
        // its output and errors are printed.
        const test::ToolRun check = test::RunTool(work, {"check-language", file.string()});
        EXPECT_EQ(check.exitCode, 0) << check.out << check.err;
    }
    std::filesystem::remove_all(work);
}

}  // namespace
}  // namespace tonedeck
