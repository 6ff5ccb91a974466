// The user's settings through an ordinary day of a PC: saved shortly after each change and when
// the session ends, whole or not at all when the power goes mid-save, under any account name,
// and a damaged file costs only what is damaged.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>

#include "common/user_file.h"
#include "panel/settings/profile_format.h"
#include "panel/window/window_errors.h"
#include "panel_world.h"

namespace tonedeck {
namespace {

using test::PanelWorld;

const std::u16string kUserFolder = u"C:\\Users\\user\\AppData\\Roaming\\Tonedeck";
const std::u16string kLastProfile = kUserFolder + u"\\LastProfile.ini";
const std::u16string kUserConfig = kUserFolder + u"\\AudioConfig.cfg";

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

struct UserPanel : PanelWorld {
    // The panel as a new start finds the files; a start that fails is a test failure.
    void Restart() {
        panel.reset();
        shell.notices.clear();
        files.CutPowerAtStep(0);
        Panel().Construct();
    }
    void Advance(uint32_t ms) {
        clock.Advance(ms);
        Panel().AfterEvent();
    }
    std::vector<uint8_t> Current() { return ProfileDocumentOf(Panel().Settings()).Bytes(); }
    std::string Notices() const {
        std::string text;
        for (const auto& notice : shell.notices) text += U16ToUtf8(notice) + "; ";
        return text;
    }
};

TEST(QuietSaves, AChangeIsSavedAfterAQuietPeriodAndIdleStaysIdle) {
    UserPanel w;
    w.Panel().Construct();
    EXPECT_FALSE(w.shell.SaveTimerRunning()) << "nothing changed since the start";
    w.Click(u"LEDImage");
    EXPECT_TRUE(w.shell.SaveTimerRunning());
    w.Advance(kSaveQuietMs - 10);
    EXPECT_NE(w.files.FileBytes(kLastProfile), w.Current()) << "not before the quiet period";
    w.Advance(20);
    EXPECT_EQ(w.files.FileBytes(kLastProfile), w.Current());
    EXPECT_FALSE(w.shell.SaveTimerRunning()) << "no timer once saved";
    const std::size_t steps = w.files.StepsTaken();
    w.Advance(60000);
    EXPECT_EQ(w.files.StepsTaken(), steps) << "an idle panel writes nothing";

    // A change undone before the wait ends writes nothing either.
    w.Click(u"LEDImage");
    w.Click(u"LEDImage");
    w.Advance(kSaveQuietMs * 2);
    EXPECT_EQ(w.files.StepsTaken(), steps);
}

TEST(QuietSaves, NeverDuringADragAndNotMoreThanOnceASecond) {
    UserPanel w;
    w.Panel().Construct();
    const Point knob = w.Middle(u"EQ60HzSliderImage");
    w.Panel().HookLeftPress(knob, knob);
    w.Panel().LeftButtonDown(knob);
    w.Panel().HookMove({knob.x, knob.y - 40});
    w.Panel().AfterEvent();
    w.Advance(kSaveQuietMs * 3);
    EXPECT_NE(w.files.FileBytes(kLastProfile), w.Current()) << "saved in the middle of a drag";
    w.Panel().HookLeftRelease();
    w.Panel().LeftButtonUp({knob.x, knob.y - 40});
    w.Panel().AfterEvent();
    w.Advance(kSaveQuietMs * 2 + 10);
    EXPECT_EQ(w.files.FileBytes(kLastProfile), w.Current());

    // The speakers turning change the settings every 20 ms: saves still come, a second apart
    // at the least.
    w.Click(u"PageVirtual7p1Label");
    w.Click(u"VirtualClockwiseImage");
    ASSERT_TRUE(w.Panel().Settings().rotateClockwise);
    std::vector<uint32_t> saves;
    std::vector<uint8_t> seen = w.files.FileBytes(kLastProfile);
    for (int tick = 0; tick < 3000; ++tick) {
        w.Advance(10);
        if (w.files.FileBytes(kLastProfile) != seen) {
            seen = w.files.FileBytes(kLastProfile);
            saves.push_back(w.clock.TickCount());
        }
    }
    ASSERT_GE(saves.size(), 2u) << "turning for 30 s";
    for (std::size_t i = 1; i < saves.size(); ++i) {
        EXPECT_GE(saves[i] - saves[i - 1], kSaveIntervalMs);
        EXPECT_LE(saves[i] - saves[i - 1], kSaveLongestWaitMs + kSaveQuietMs);
    }
}

// A save that fails is told once, in the user's language, and again only after one succeeded.
TEST(QuietSaves, AFailingSaveIsToldOnceInTheUsersLanguage) {
    UserPanel w;
    w.Panel().Construct();
    const auto& languages = w.Panel().Window().ListBoxLanguageMap();
    const auto german = std::find(languages.begin(), languages.end(), u"Deutsch");
    ASSERT_NE(german, languages.end());
    w.Panel().LanguageMenuClick(static_cast<std::size_t>(german - languages.begin()));
    w.files.MakeReadOnly(kUserFolder);
    for (int change = 0; change < 3; ++change) {
        w.Click(u"LEDImage");
        w.Advance(kSaveQuietMs + 10);
    }
    ASSERT_EQ(w.shell.notices.size(), 1u) << w.Notices();
    EXPECT_EQ(w.shell.notices[0].rfind(u"Die Klangeinstellungen konnten nicht in \u201e" +
                                           kLastProfile + u"\u201c gespeichert werden: ",
                                       0),
              0u)
        << w.Notices();

    w.files.ClearFaults();
    w.Click(u"LEDImage");
    w.Advance(kSaveQuietMs + 10);
    EXPECT_EQ(w.files.FileBytes(kLastProfile), w.Current());
    w.files.MakeReadOnly(kUserFolder);
    w.Click(u"LEDImage");
    w.Advance(kSaveQuietMs + 10);
    EXPECT_EQ(w.shell.notices.size(), 2u) << "told again after a save went through";
}

TEST(QuietSaves, TheExitWritesTheFileEvenWhenNothingChangedSinceTheLastSave) {
    UserPanel w;
    w.Panel().Construct();
    w.Click(u"LEDImage");
    w.Advance(kSaveQuietMs + 10);
    const auto saved = w.files.FileBytes(kLastProfile);
    w.files.RemoveFile(kLastProfile);  // taken away while the panel runs
    w.Panel().OnExit();
    EXPECT_EQ(w.files.FileBytes(kLastProfile), saved);
}

TEST(QuietSaves, TheSessionsEndSavesAtOnce) {
    UserPanel w;
    w.Panel().Construct();
    w.Click(u"EQEQENImage");
    EXPECT_TRUE(w.Panel().SaveBeforeSessionEnds());
    EXPECT_EQ(w.files.FileBytes(kLastProfile), w.Current());
    // Windows ends the process now: no exit runs.
    w.Restart();
    EXPECT_TRUE(w.Panel().Settings().eqEnable);
}

// Windows may ask while an input runs (a page switch pumping messages): the save comes after
// the input and holds all of its change, not half of it.
TEST(QuietSaves, ASessionEndDuringAnInputSavesAfterIt) {
    UserPanel w;
    w.Panel().Construct();
    const std::vector<uint8_t> before = w.files.FileBytes(kLastProfile);
    std::vector<uint8_t> duringTheInput;
    w.Panel().Inputs().Run(InputKind::Event(), [&] {
        w.Click(u"EQEQENImage");
        w.Panel().SessionEnding();
        duringTheInput = w.files.FileBytes(kLastProfile);
        w.Click(u"LEDImage");
    });
    EXPECT_EQ(duringTheInput, before) << "saved in the middle of the input";
    EXPECT_EQ(w.files.FileBytes(kLastProfile), w.Current());
    w.Restart();
    EXPECT_TRUE(w.Panel().Settings().eqEnable);
}

// To the first language of the menu that is not the current one.
void SwitchLanguage(UserPanel& w) {
    const auto& languages = w.Panel().Window().ListBoxLanguageMap();
    for (std::size_t i = 0; i < languages.size(); ++i) {
        if (languages[i] != w.Panel().Window().CurrentLanguage()) {
            w.Panel().LanguageMenuClick(i);
            return;
        }
    }
}

// The save kinds a power cut can meet, each from a saved state to a changed one.
struct SaveKind {
    const char* name;
    std::u16string file;
    std::function<void(UserPanel&)> change;
    std::function<void(UserPanel&)> save;
};

// What `file` holds after a restart, as the panel reads it: its settings or its user choices.
std::string Reading(UserPanel& w, const std::u16string& file) {
    if (file == kLastProfile) {
        const auto bytes = ProfileDocumentOf(w.Panel().Settings()).Bytes();
        return std::string(bytes.begin(), bytes.end());
    }
    return U16ToUtf8(w.Panel().Window().CurrentLanguage());
}

TEST(PowerCuts, AtEveryWriteAndRenameTheFileIsWhollyOldOrWhollyNew) {
    const std::string hotkeys =
        "\xEF\xBB\xBF[Language]\r\nDefaultLanguage=English\r\n[Skin]\r\n"
        "DefaultSkin=Graphite\r\n[Hotkeys]\r\n; mine\r\nMicMute=Ctrl+Alt+M\r\n";
    const std::vector<SaveKind> kinds = {
        {"exit", kLastProfile,
         [](UserPanel& w) {
             w.Click(u"EQEQENImage");
             w.Click(u"LEDImage");
         },
         [](UserPanel& w) { w.Panel().OnExit(); }},
        {"quiet save", kLastProfile, [](UserPanel& w) { w.Drag(u"EQ60HzSliderImage", 0, -500); },
         [](UserPanel& w) { w.Advance(kSaveQuietMs + 10); }},
        {"language switch", kUserConfig, [](UserPanel& w) { SwitchLanguage(w); },
         [](UserPanel&) {}},
    };
    // A panel started on saved settings, and what it holds before and after the change.
    struct Run {
        std::unique_ptr<UserPanel> w = std::make_unique<UserPanel>();
        std::string before;
        std::string changed;
    };
    auto prepare = [&](const SaveKind& kind, std::size_t cutStep, bool& cut) {
        Run run;
        UserPanel& w = *run.w;
        w.files.PutFile(kUserConfig, hotkeys);
        w.Panel().Construct();
        w.Click(u"EQS2Image");
        EXPECT_TRUE(w.Panel().SaveBeforeSessionEnds());
        run.before = Reading(w, kind.file);
        w.files.CutPowerAtStep(cutStep);
        cut = false;
        try {
            kind.change(w);
            run.changed = Reading(w, kind.file);
            kind.save(w);
        } catch (const SimPowerCut&) {
            cut = true;
        }
        w.Restart();  // the process is gone: no exit runs
        return run;
    };
    std::size_t cuts = 0;
    for (const SaveKind& kind : kinds) {
        bool cut = false;
        Run whole = prepare(kind, 0, cut);
        ASSERT_NE(whole.before, whole.changed) << kind.name;
        ASSERT_EQ(Reading(*whole.w, kind.file), whole.changed) << kind.name << ": uncut";
        for (std::size_t step = 1;; ++step) {
            const std::string what =
                std::string(kind.name) + ", cut at step " + std::to_string(step);
            Run run = prepare(kind, step, cut);
            if (!cut) break;
            ++cuts;
            UserPanel& w = *run.w;
            EXPECT_TRUE(w.shell.notices.empty()) << what << ": " << w.Notices();
            const std::string restored = Reading(w, kind.file);
            EXPECT_TRUE(restored == whole.before || restored == whole.changed)
                << what << ": neither the old nor the new settings";
            const auto configBytes = w.files.FileBytes(kUserConfig);
            const std::string config(configBytes.begin(), configBytes.end());
            EXPECT_NE(config.find("[Hotkeys]\r\n; mine\r\nMicMute=Ctrl+Alt+M\r\n"),
                      std::string::npos)
                << what << ": the user's own section";
        }
    }
    std::printf("[ faults   ] power cuts inside saves: %zu\n", cuts);
}

// Random days: actions at random times and a power cut at a random write or rename. After the
// restart the settings are those of a moment no older than the save delay allows, and every
// file reads cleanly.
TEST(PowerCuts, RandomCutsLoseNothingOlderThanTheLastFewSeconds) {
    const std::vector<std::u16string> controls = {u"EQEQENImage", u"LEDImage",  u"EQS1Image",
                                                  u"EQS2Image",   u"EQS3Image", u"EQS4Image"};
    // A change stays unsaved at most this long: the longest wait of changes that keep coming,
    // its quiet period and the once-a-second rule. A cut in the middle of that save keeps
    // what the file held before it.
    constexpr uint32_t kMayLoseMs = kSaveLongestWaitMs + kSaveQuietMs + kSaveIntervalMs;
    std::mt19937 random(20261213);
#if defined(__SANITIZE_ADDRESS__)
    constexpr int kRuns = 100;  // the sanitizer build is ten times slower
#else
    constexpr int kRuns = 300;
#endif
    int lost = 0, unreadable = 0, cutsMet = 0;
    for (int run = 0; run < kRuns; ++run) {
        UserPanel w;
        w.Panel().Construct();
        struct Moment {
            uint32_t at;
            std::vector<uint8_t> profile;
        };
        std::vector<Moment> history = {{w.clock.TickCount(), w.Current()}};
        w.files.CutPowerAtStep(w.files.StepsTaken() + 1 + random() % 12);
        uint32_t cutAt = 0;
        bool cut = false;
        try {
            for (int action = 0; action < 40; ++action) {
                w.Click(controls[random() % controls.size()]);
                history.push_back({w.clock.TickCount(), w.Current()});
                const uint32_t pause = random() % 4000;
                for (uint32_t waited = 0; waited < pause; waited += 50) w.Advance(50);
            }
        } catch (const SimPowerCut&) {
            cut = true;
            cutAt = w.clock.TickCount();
        }
        if (!cut) continue;
        ++cutsMet;
        w.Restart();
        if (!w.shell.notices.empty()) ++unreadable;
        const std::vector<uint8_t> restored = w.Current();
        bool acceptable = false;
        for (std::size_t i = 0; i < history.size(); ++i) {
            const uint32_t until = i + 1 < history.size() ? history[i + 1].at : cutAt;
            if (until + kMayLoseMs >= cutAt && history[i].profile == restored) acceptable = true;
        }
        if (!acceptable) ++lost;
    }
    std::printf(
        "[ faults   ] random power cuts: %d of %d runs; changes lost beyond %u ms: %d; "
        "files unreadable after restart: %d\n",
        cutsMet, kRuns, kMayLoseMs, lost, unreadable);
    EXPECT_GT(cutsMet, kRuns / 2);
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(unreadable, 0);
}

struct Account {
    const char* name;
    std::u16string appData;
};

TEST(Accounts, ANameInAnyScriptOrOfAnyLengthKeepsItsSettings) {
    const std::vector<Account> accounts = {
        {"Cyrillic", u"C:\\Users\\\u0414\u043c\u0438\u0442\u0440\u0438\u0439\\AppData\\Roaming"},
        {"Polish", u"C:\\Users\\\u0141\u00f3d\u017a\\AppData\\Roaming"},
        {"Chinese", u"C:\\Users\\\u674e\u660e\\AppData\\Roaming"},
        {"300 characters", u"C:\\Users\\" + std::u16string(280, u'x') + u"\\Roaming"},
    };
    for (const Account& account : accounts) {
        UserPanel w;
        w.system.environment[u"APPDATA"] = account.appData;
        for (std::size_t slash = account.appData.find(u'\\', 3); slash != std::u16string::npos;
             slash = account.appData.find(u'\\', slash + 1)) {
            w.files.CreateFolder(account.appData.substr(0, slash));
        }
        w.files.CreateFolder(account.appData);
        const std::u16string folder = account.appData + u"\\Tonedeck";
        w.Panel().Construct();
        EXPECT_TRUE(w.files.FileExists(folder + u"\\AudioConfig.cfg"))
            << account.name << ": every account gets its own choices file";
        w.Click(u"EQEQENImage");
        SwitchLanguage(w);
        const std::u16string language = w.Panel().Window().CurrentLanguage();
        w.Panel().OnExit();
        EXPECT_TRUE(w.files.FileExists(folder + u"\\LastProfile.ini")) << account.name;
        w.Restart();
        EXPECT_TRUE(w.Panel().Settings().eqEnable) << account.name;
        EXPECT_EQ(w.Panel().Window().CurrentLanguage(), language) << account.name;
        EXPECT_TRUE(w.host.errors.empty()) << account.name;
    }

    // A folder name Windows refuses: the exit says so instead of pretending.
    UserPanel w;
    w.system.environment[u"APPDATA"] = u"C:\\Users\\a|b";
    w.Panel().Construct();
    w.Click(u"EQEQENImage");
    try {
        w.Panel().OnExit();
        ADD_FAILURE() << "a save that cannot be made was not told";
    } catch (const WindowError& error) {
        EXPECT_NE(error.Text().find(u"syntax is incorrect"), std::u16string::npos)
            << U16ToUtf8(error.Text());
    }
}

struct Damage {
    const char* what;
    std::vector<uint8_t> bytes;
    bool told;        // one notice naming the file (and the key, if there is one)
    const char* key;  // the damaged key the notice names, "" for none
    bool ledOffKept;  // the good "LEDON=0" line was read
};

std::vector<uint8_t> Utf16(const std::string& text, bool bigEndian) {
    std::vector<uint8_t> out =
        bigEndian ? std::vector<uint8_t>{0xFE, 0xFF} : std::vector<uint8_t>{0xFF, 0xFE};
    for (char c : text) {
        out.push_back(bigEndian ? 0 : static_cast<uint8_t>(c));
        out.push_back(bigEndian ? static_cast<uint8_t>(c) : 0);
    }
    return out;
}

TEST(DamagedFiles, OnlyTheDamagedPartIsLostAndTheFileIsKeptAside) {
    const std::string good = "[3D]\r\nLeftAlpha=12\r\n[LED]\r\nLEDON=0\r\n";
    std::vector<uint8_t> garbage(1 << 20);
    std::mt19937 random(7);
    for (auto& byte : garbage) byte = static_cast<uint8_t>(random());
    for (std::size_t i = 0; i < garbage.size(); ++i) {
        if (garbage[i] == '[' || garbage[i] == '=') garbage[i] = 'x';
    }
    const std::vector<Damage> cases = {
        {"one bad value", Bytes("[3D]\r\nLeftAlpha=1x2\r\n[LED]\r\nLEDON=0\r\n"), true,
         "[3D] LeftAlpha = \"1x2\"", true},
        {"UTF-8 mark", Bytes("\xEF\xBB\xBF" + good), false, "", true},
        {"UTF-16 mark", Utf16(good, false), false, "", true},
        {"UTF-16 big-endian mark", Utf16(good, true), false, "", true},
        {"truncated", Bytes("[3D]\r\nLeftAlpha=12\r\n[LED]\r\nLEDON=0\r\n[Effect]\r\nCurrentEff"),
         false, "", true},
        {"truncated in a value", Bytes("[LED]\r\nLEDON=0\r\n[EQ]\r\nS1=0x4"), true,
         "[EQ] S1 = \"0x4\"", true},
        {"1 MB of garbage", garbage, true, "", false},
    };
    for (const Damage& damage : cases) {
        UserPanel w;
        w.files.PutFile(kLastProfile, damage.bytes);
        w.Panel().Construct();
        EXPECT_EQ(w.shell.notices.size(), damage.told ? 1u : 0u)
            << damage.what << ": " << w.Notices();
        EXPECT_EQ(w.files.FileExists(kLastProfile + u".damaged"), damage.told) << damage.what;
        if (damage.told) {
            EXPECT_NE(w.Notices().find("LastProfile.ini"), std::string::npos) << damage.what;
            EXPECT_NE(w.Notices().find(damage.key), std::string::npos) << damage.what;
            EXPECT_EQ(w.files.FileBytes(kLastProfile + u".damaged"), damage.bytes) << damage.what;
        }
        EXPECT_EQ(!w.Panel().Settings().ledOn, damage.ledOffKept) << damage.what;
        const std::string text(damage.bytes.begin(), damage.bytes.end());
        if (text.find("LeftAlpha=12") != std::string::npos) {
            EXPECT_EQ(w.Panel().Settings().d3.leftAlpha, 12) << damage.what;
        }
        // The next save repairs the file; the copy aside stays for the user.
        w.Panel().OnExit();
        w.Restart();
        EXPECT_TRUE(w.shell.notices.empty()) << damage.what << ": " << w.Notices();
        EXPECT_EQ(w.files.FileExists(kLastProfile + u".damaged"), damage.told) << damage.what;
    }
}

TEST(UserChoices, ThePresetTheUserLeftComesBackAtStartAndOnArrival) {
    UserPanel w;
    w.Panel().Construct();
    w.Click(u"EQS3Image");
    w.Drag(u"EQ60HzSliderImage", 0, -500);  // S3's first band to 0xFFF
    w.Click(u"EQS1Image");
    w.Click(u"EQS3Image");
    w.Panel().OnExit();
    w.Restart();
    EXPECT_EQ(w.Panel().Settings().currentPreset, 3);
    EXPECT_EQ(w.firmware().Register(288), 0xFF) << "S3's bands are on the device";
    EXPECT_TRUE(w.host.warnings.empty());

    // Started without the device: S1 shows until the device arrives; a save meanwhile keeps S3.
    w.Panel().OnExit();
    w.panel.reset();
    w.world.Unplug(w.sound);
    w.world.TakeNotices();
    w.Restart();
    EXPECT_EQ(w.Panel().Settings().currentPreset, 1);
    EXPECT_TRUE(w.host.warnings.empty()) << "no warning for a preset the device cannot take yet";
    w.Click(u"LEDImage");
    w.Advance(kSaveQuietMs + 10);
    w.world.Plug(w.sound);
    for (const DeviceChange& change : w.world.TakeNotices()) w.Panel().OnDeviceChange(change);
    EXPECT_EQ(w.Panel().Settings().currentPreset, 3);
    EXPECT_EQ(w.firmware().Register(288), 0xFF);

    // A preset number that is none starts on S1 without a word.
    w.Panel().OnExit();
    EXPECT_EQ(ReadUserDocument(w.files, kUserConfig).Value(u"Sound", u"CurrentPreset"), u"3");
    ASSERT_FALSE(WriteUserValues(w.files, kUserConfig, {{u"Sound", u"CurrentPreset", u"9"}}));
    w.Restart();
    EXPECT_EQ(w.Panel().Settings().currentPreset, 1);
    EXPECT_TRUE(w.shell.notices.empty()) << w.Notices();
}

// The Load dialog hands over what was typed: a name as it was saved, without ".ini", loads that
// profile; a name that does not exist is told in the user's language, and nothing is loaded.
TEST(UserChoices, LoadTakesANameAsSavedAndNamesOneThatDoesNotExist) {
    UserPanel w;
    w.Panel().Construct();
    w.Click(u"LEDImage");  // off
    w.dialogs.answer = u"C:\\Users\\user\\Tonedeck\\mysound";
    w.Click(u"Menu1Label");
    ASSERT_TRUE(w.files.FileExists(u"C:\\Users\\user\\Tonedeck\\mysound.ini"));
    w.Click(u"LEDImage");  // on again
    w.Click(u"Menu2Image");
    EXPECT_TRUE(w.shell.notices.empty()) << w.Notices();
    EXPECT_FALSE(w.Panel().Settings().ledOn) << "mysound.ini was loaded";

    const auto& languages = w.Panel().Window().ListBoxLanguageMap();
    const auto french = std::find(languages.begin(), languages.end(), u"Francais");
    ASSERT_NE(french, languages.end());
    w.Panel().LanguageMenuClick(static_cast<std::size_t>(french - languages.begin()));
    w.dialogs.answer = u"C:\\Users\\user\\Tonedeck\\nothing";
    w.Click(u"Menu2Image");
    ASSERT_EQ(w.shell.notices.size(), 1u);
    EXPECT_EQ(w.shell.notices[0],
              u"Le fichier \u00ab C:\\Users\\user\\Tonedeck\\nothing \u00bb n'existe pas.");
}

TEST(UserChoices, TheUsersOwnSectionsStayByteForByteAndThePathIsPerUser) {
    UserPanel w;
    const std::string mine =
        "[Hotkeys]\r\n; my keys\r\nMicMute = Ctrl+Alt+M   ; mute\r\n\r\n"
        "[Notes]\r\nx=\"quoted\"\r\n";
    w.files.PutFile(kUserConfig, "\xEF\xBB\xBF[Language]\r\nDefaultLanguage=English\r\n" + mine);
    w.Panel().Construct();
    SwitchLanguage(w);
    auto bytes = w.files.FileBytes(kUserConfig);
    std::string text(bytes.begin(), bytes.end());
    EXPECT_EQ(text.rfind("\xEF\xBB\xBF[Language]\r\nDefaultLanguage=", 0), 0u) << text;
    EXPECT_NE(text.find(mine), std::string::npos) << text;
    EXPECT_NE(text.find("[Skin]\r\nDefaultSkin=Graphite\r\n"), std::string::npos) << text;
    EXPECT_TRUE(w.files.FileExists(kUserConfig + u".bak")) << "the last good copy";

    // The remembered profile path is the user's, not the program folder's.
    const auto shipped = w.files.FileBytes(test::kPanelAppDir + u"AudioConfig.cfg");
    w.dialogs.answer = u"C:\\Users\\user\\Tonedeck\\\u041c\u043e\u0439";
    w.Click(u"Menu1Label");
    EXPECT_EQ(w.files.FileBytes(test::kPanelAppDir + u"AudioConfig.cfg"), shipped);
    EXPECT_EQ(w.Panel().Profiles().LastSavedPath(),
              u"C:\\Users\\user\\Tonedeck\\\u041c\u043e\u0439.ini");
    bytes = w.files.FileBytes(kUserConfig);
    text.assign(bytes.begin(), bytes.end());
    EXPECT_NE(
        text.find("[LastINI]\r\nPath=C:\\Users\\user\\Tonedeck\\\xD0\x9C\xD0\xBE\xD0\xB9.ini"),
        std::string::npos)
        << "UTF-8 in a UTF-8 file: " << text;
    EXPECT_NE(text.find(mine), std::string::npos) << text;
}

}  // namespace
}  // namespace tonedeck
