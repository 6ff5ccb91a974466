// Profiles that follow the program in front: the [AppProfiles] lines, the whole-or-nothing check
// of a linked profile, and the switching itself on the simulated panel, traffic compared with the
// Load button's.

#include <gtest/gtest.h>

#include "common/text.h"
#include "common/user_file.h"
#include "panel/app/app_profile_links.h"
#include "panel/app/app_profile_switcher.h"
#include "panel/settings/profile_format.h"
#include "panel_world.h"
#include "platform/sim/sim_foreground_watch.h"

namespace tonedeck::test {
namespace {

// Full paths in the simulated file system and the program paths that come to the front. kConfig is
// the file the links are written into, and kLastProfile is read back as the user's own settings.
// Only game.exe and phone.exe get linked in AppWorld, so kEditor always stands for an unlinked
// program.
const std::u16string kConfig = u"C:\\Users\\user\\AppData\\Roaming\\Tonedeck\\AudioConfig.cfg";
const std::u16string kLastProfile = u"C:\\Users\\user\\AppData\\Roaming\\Tonedeck\\LastProfile.ini";
const std::u16string kGaming = u"C:\\Users\\user\\Tonedeck\\Gaming.ini";
const std::u16string kCalls = u"C:\\Users\\user\\Tonedeck\\Calls.ini";
const std::u16string kGame = u"C:\\Games\\Game.exe";
const std::u16string kPhone = u"C:\\Program Files\\Phone\\phone.exe";
const std::u16string kEditor = u"C:\\Windows\\notepad.exe";

// ---- the [AppProfiles] lines ----

struct LinksCase {
    const char* name;
    const char* section;  // the lines after "[AppProfiles]"
    // The expected links in the order the parser keeps them, as UTF-8 (program, profile) pairs.
    std::vector<std::pair<std::string, std::string>> links;
    std::vector<std::pair<int, AppProfileProblem>> errors;  // line numbers in the whole file
};

// Every case names a program as a bare file name ending in ".exe". A full path, a name without
// ".exe" or ".exe" alone is NotProgram. A profile without a drive, such as "\P\Calls.ini", is
// NotFullPath. A later line for the same program in any case is a Duplicate and the first line
// stays.
TEST(AppProfileLinks, EachLineIsALinkOrANamedProblem) {
    const std::vector<LinksCase> cases = {
        {"plain and quoted",
         "game.exe=C:\\P\\Gaming.ini\r\nPhone.EXE = \"C:\\P\\My Calls.ini\" \r\n",
         {{"game.exe", "C:\\P\\Gaming.ini"}, {"Phone.EXE", "C:\\P\\My Calls.ini"}},
         {}},
        {"a share, notes and blank lines",
         "; mine\r\n\r\ngame.exe=\\\\server\\p\\a;b.ini\r\n",
         {{"game.exe", "\\\\server\\p\\a;b.ini"}},
         {}},
        {"no equals", "game.exe C:\\P\\G.ini\r\n", {}, {{3, AppProfileProblem::NoEquals}}},
        {"not a program",
         "game=C:\\P\\G.ini\r\nC:\\Games\\game.exe=C:\\P\\G.ini\r\n.exe=C:\\P\\G.ini\r\n",
         {},
         {{3, AppProfileProblem::NotProgram},
          {4, AppProfileProblem::NotProgram},
          {5, AppProfileProblem::NotProgram}}},
        {"no profile",
         "game.exe=\r\ngame.exe=\"\"\r\n",
         {},
         {{3, AppProfileProblem::NoProfile}, {4, AppProfileProblem::NoProfile}}},
        {"relative profile",
         "game.exe=Gaming.ini\r\nphone.exe=\\P\\Calls.ini\r\n",
         {},
         {{3, AppProfileProblem::NotFullPath}, {4, AppProfileProblem::NotFullPath}}},
        {"the first line of a program counts, whatever its case",
         "game.exe=C:\\P\\A.ini\r\nGAME.EXE=C:\\P\\B.ini\r\n",
         {{"game.exe", "C:\\P\\A.ini"}},
         {{4, AppProfileProblem::Duplicate}}},
    };
    for (const LinksCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The section sits between a [Sound] header and an [Other] section holding a well-formed
        // x.exe link. x.exe is never expected, so a pass also proves the parser stops at the next
        // header.
        const std::u16string text = Utf8ToU16(std::string("[Sound]\r\n[AppProfiles]\r\n") +
                                              c.section + "[Other]\r\nx.exe=C:\\o.ini\r\n");
        const AppProfileLinks parsed = ParseAppProfileLinks(text);
        // Sizes are asserted before indexing, so a case with a different count stops before it
        // reads past the end of either vector.
        ASSERT_EQ(parsed.links.size(), c.links.size());
        for (std::size_t i = 0; i < c.links.size(); ++i) {
            EXPECT_EQ(U16ToUtf8(parsed.links[i].program), c.links[i].first);
            EXPECT_EQ(U16ToUtf8(parsed.links[i].profile), c.links[i].second);
        }
        ASSERT_EQ(parsed.errors.size(), c.errors.size());
        for (std::size_t i = 0; i < c.errors.size(); ++i) {
            EXPECT_EQ(parsed.errors[i].line, c.errors[i].first);
            EXPECT_EQ(parsed.errors[i].problem, c.errors[i].second);
        }
    }
}

// For matches on the file name after the last backslash, folded to one case.
// "C:\game.exe\other.exe" ends in other.exe, so it does not match. A path ending in a backslash,
// and an empty path, have no file name to match.
TEST(AppProfileLinks, AProgramIsFoundByItsFileNameInAnyCase) {
    const AppProfileLinks parsed =
        ParseAppProfileLinks(u"[AppProfiles]\r\ngame.exe=C:\\G.ini\r\nÉditeur.exe=C:\\E.ini\r\n");
    ASSERT_NE(parsed.For(u"C:\\Games\\GAME.EXE"), nullptr);
    EXPECT_EQ(parsed.For(u"C:\\Games\\GAME.EXE")->profile, u"C:\\G.ini");
    ASSERT_NE(parsed.For(u"D:\\éDITEUR.exe"), nullptr) << "letters beyond ASCII fold too";
    EXPECT_EQ(parsed.For(u"C:\\game.exe\\other.exe"), nullptr);
    EXPECT_EQ(parsed.For(u"C:\\Games\\"), nullptr);
    EXPECT_EQ(parsed.For(u""), nullptr);
}

TEST(AppProfileLinks, LinkingAndUnlinkingKeepEveryOtherByteOfTheFile) {
    SimFileSystem files;
    // UTF-16 with its mark, other sections before and after, a note inside the section.
    const std::u16string before =
        u"\uFEFF[Skin]\r\nName=Graphite\r\n[AppProfiles]\r\n; für Spiele\r\nold.exe=C:\\Ä.ini\r\n"
        u"[Hotkeys]\r\nPresetS1=Ctrl+Alt+1\r\n";
    std::vector<uint8_t> bytes;
    // Each char16_t goes out low byte first, so the file is UTF-16LE and the leading U+FEFF
    // becomes the byte order mark.
    for (char16_t c : before) {
        bytes.push_back(static_cast<uint8_t>(c & 0xFF));
        bytes.push_back(static_cast<uint8_t>(c >> 8));
    }
    files.PutFile(kConfig, bytes);
    // A file call returns an empty notice on success and a message on failure, so ASSERT_FALSE
    // means the write went through.
    ASSERT_FALSE(LinkAppProfile(files, kConfig, u"C:\\Games\\Game.exe", kGaming));
    AppProfileLinks links = LoadAppProfileLinks(files, kConfig);
    // The old.exe link is kept and the new one is added after it. The program is stored as its
    // file name in the case given, not as the full path.
    ASSERT_EQ(links.links.size(), 2u);
    EXPECT_EQ(links.links[1].program, u"Game.exe");
    EXPECT_EQ(links.links[1].profile, kGaming);
    // The ".bak" copy holds the file as it was before this write.
    EXPECT_EQ(files.FileBytes(kConfig + u".bak"), bytes) << "the last good copy is kept";

    // "GAME.exe" removes the "Game.exe" line because the match ignores case. The next check shows
    // the file goes back byte for byte to what it was.
    ASSERT_FALSE(UnlinkAppProfile(files, kConfig, u"GAME.exe"));
    EXPECT_EQ(files.FileBytes(kConfig), bytes) << "unlinking takes out exactly the line added";

    // Turning switching off changes only the switching flag. The one remaining link, old.exe, is
    // still read.
    ASSERT_FALSE(StoreAppProfileSwitching(files, kConfig, false));
    EXPECT_FALSE(LoadAppProfileLinks(files, kConfig).switching);
    EXPECT_EQ(LoadAppProfileLinks(files, kConfig).links.size(), 1u);
}

// Both lines for the program go, whatever their case. If only the first were removed, the second
// line, a duplicate until then, would become the link.
TEST(AppProfileLinks, UnlinkingRemovesEveryLineOfTheProgram) {
    SimFileSystem files;
    files.PutFile(kConfig, "[AppProfiles]\r\ngame.exe=C:\\A.ini\r\nGame.exe=C:\\B.ini\r\n");
    ASSERT_FALSE(UnlinkAppProfile(files, kConfig, u"game.exe"));
    EXPECT_TRUE(LoadAppProfileLinks(files, kConfig).links.empty())
        << "a later line would otherwise take its place";
}

// ---- a linked profile is taken whole or not at all ----

// A profile file in the key order a new one has, with the settings given.
std::string ProfileFile(const std::string& s1, int effect, int led) {
    // S1, CurrentEffect and LEDON come from the arguments. Every other key is fixed, and every
    // line ends in CRLF with no blank lines.
    return "[EQ]\r\nS1=" + s1 +
           "\r\nS2=0x100,0x200,0x300,0x400,0x500,1\r\nS3=0x400,0x400,0x400,0x400,0x400,1\r\n"
           "S4=0x7FF,0x7FF,0x0,0x0,0x7FF,1\r\n[3D]\r\nLeftAlpha=12\r\nLeftBeta=2\r\nRightAlpha="
           "12\r\n"
           "RightBeta=2\r\nFBM=0\r\n3DEN=1\r\n[Effect]\r\nCurrentEffect=" +
           std::to_string(effect) +
           "\r\n[Virtual7ch1]\r\nC=200,60\r\nL=120,70\r\nLS=90,150\r\nLB=120,230\r\nRB=280,230\r\n"
           "RS=310,150\r\nSUB=200,240\r\nR=280,70\r\n7ch1EN=1\r\n[LED]\r\nLEDON=" +
           std::to_string(led) + "\r\n";
}

// There are 21 key lines: 4 in [EQ], 6 in [3D], 1 in [Effect], 9 in [Virtual7ch1] and 1 in [LED].
// Each one, in turn, gets the value "1q". The panel's own read and the standalone check must then
// each report one problem, with the same section, key and value.
TEST(AppProfileCheck, EveryKeyTheLoadRefusesIsFoundBeforeTheLoad) {
    // Each key of a profile in turn made unreadable: the check names exactly the key the load
    // would keep and report, so a load after a clean check never stops half-way.
    const std::string good = ProfileFile("0x800,0x100,0x400,0xC00,0x200,1", 3, 0);
    EXPECT_TRUE(
        ProfileValueProblems(ProfileDocument(std::vector<uint8_t>(good.begin(), good.end())))
            .empty());
    int keys = 0;
    // The text ends in CRLF, so the last find stops at the final pair, start becomes size() and
    // the loop ends.
    for (std::size_t start = 0; start < good.size();) {
        const std::size_t end = good.find("\r\n", start);
        const std::string line = good.substr(start, end - start);
        start = end + 2;
        // Header lines start with '['. The text has no empty lines, so line[0] always exists.
        if (line[0] == '[') continue;
        ++keys;
        const std::string key = line.substr(0, line.find('='));
        std::string broken = good;
        // Only the first occurrence of the line is replaced, which puts the bad value on the key
        // under test.
        broken.replace(broken.find(line), line.size(), key + "=1q");
        const ProfileDocument document(std::vector<uint8_t>(broken.begin(), broken.end()));
        // A new rig for each key keeps one broken read from touching the next one. The sound
        // device is added before Start.
        SettingsRig rig;
        rig.sound = rig.world.AddSoundDevice();
        rig.Start();
        std::vector<ProfileValueProblem> read;
        rig.controller.ReadProfile(document, read);
        const std::vector<ProfileValueProblem> checked = ProfileValueProblems(document);
        ASSERT_EQ(read.size(), 1u) << key;
        ASSERT_EQ(checked.size(), 1u) << key;
        EXPECT_EQ(checked[0].section, read[0].section) << key;
        EXPECT_EQ(checked[0].key, read[0].key) << key;
        EXPECT_EQ(checked[0].value, read[0].value) << key;
    }
    EXPECT_EQ(keys, 21) << "every key of a profile was tried";
}

// ---- switching on the panel ----

class RecordingAppShell : public AppProfileShell {
  public:
    explicit RecordingAppShell(SimClock& clock) : clock_(clock) {}
    // Any pending timer is stopped first, so a second call moves the deadline instead of leaving
    // two timers running.
    void StartSwitchTimer(uint32_t delayMs) override {
        StopSwitchTimer();
        // The timer runs on SimClock, so it fires only when a test advances the clock. It then
        // calls onRotationTick.
        rotationTimer_ = clock_.StartTimer(delayMs, [this] { onRotationTick(); });
    }
    void StopSwitchTimer() override {
        // Zero means no timer is pending, so a second stop does nothing.
        if (rotationTimer_) clock_.StopTimer(rotationTimer_);
        rotationTimer_ = 0;
    }
    void NotifySwitch(const std::u16string& text) override { notes.push_back(text); }
    void ShowProblem(const std::u16string& text) override { problems.push_back(text); }

    // This must be set before the timer can fire, because calling an empty std::function throws.
    // AppWorld sets it before switcher.Start().
    std::function<void()> onRotationTick;
    std::vector<std::u16string> notes;
    std::vector<std::u16string> problems;

  private:
    SimClock& clock_;
    int rotationTimer_ = 0;
};

// The two profiles differ in their S1 values, effect and LED, so a switch between them changes
// what goes to the device.
const std::string kGamingText = ProfileFile("0x800,0x100,0x400,0xC00,0x200,1", 3, 0);
const std::string kCallsText = ProfileFile("0x200,0x600,0xA00,0x600,0x300,0", 2, 1);

// The panel as the user left it (the equalizer on, a band moved), with two linked profiles.
struct AppWorld : PanelWorld {
    // `inFront`: the program whose window is in front when the panel starts.
    explicit AppWorld(std::u16string inFront = {}) {
        // The simulated foreground starts on this program; an empty string means no program is in
        // front.
        foreground.front = std::move(inFront);
        files.PutFile(kGaming, kGamingText);
        files.PutFile(kCalls, kCallsText);
        // The shipped file is UTF-16: the links go in as the tray's item writes them.
        EXPECT_FALSE(LinkAppProfile(files, kConfig, u"game.exe", kGaming));
        EXPECT_FALSE(LinkAppProfile(files, kConfig, u"phone.exe", kCalls));
        Panel().Construct();
        // The equalizer is turned on and a band is moved, so the user's own settings differ from
        // both linked profiles.
        Click(u"EQEQENImage");
        Drag(u"EQ60HzSliderImage", 0, -40);
        // After each switch tick the panel's AfterEvent runs, so the tick is handled as one whole
        // panel event.
        appShell.onRotationTick = [this] {
            switcher.OnSwitchTimer();
            Panel().AfterEvent();
        };
        EXPECT_TRUE(switcher.Start());
        // The traffic from setup is dropped so that each test sees only what follows.
        timeline.clear();
    }
    // Windows of these programs come to the front one after another, `gapMs` apart; then the
    // foreground rests.
    void Front(const std::vector<std::u16string>& images, uint32_t gapMs = 100) {
        // Each Bring restarts the switch timer, and the gaps are shorter than the settle time.
        // Only the last window of a burst is switched to, as the Alt+Tab case expects.
        for (const std::u16string& image : images) {
            foreground.Bring(image);
            clock.Advance(gapMs);
        }
        clock.Advance(kAppSwitchSettleMs);
    }
    // The Load button on `path`.
    void Load(const std::u16string& path) {
        // The dialog answer is set before the click, so the Load button's file dialog returns this
        // path.
        dialogs.answer = path;
        Click(u"Menu2Label");
    }
    // The panel's current settings, written out as the bytes of a profile file, so they can be
    // compared exactly.
    std::vector<uint8_t> Profile() { return ProfileDocumentOf(Panel().Settings()).Bytes(); }

    SimForegroundWatch foreground;
    RecordingAppShell appShell{clock};
    // The switcher is declared after foreground and appShell because it takes references to both,
    // and members are built in declaration order. The lambda reads the panel's quick texts each
    // time the switcher asks for them.
    AppProfileSwitcher switcher{{Panel().Profiles(), files, foreground, appShell,
                                 [this] { return Panel().CurrentQuickTexts(); }},
                                kConfig};
};

// Each event becomes one vector: 'h' for a HID event or 'd' for any other, then the low byte of
// the code, then the payload. A HID event with code 0x1234 and bytes {5} becomes {'h', 0x34, 5}.
// The two inserts go in reverse order, since each one goes to the front.
std::vector<std::vector<uint8_t>> Traffic(const std::vector<TrafficEvent>& timeline) {
    std::vector<std::vector<uint8_t>> out;
    for (const TrafficEvent& event : timeline) {
        std::vector<uint8_t> entry = event.bytes;
        entry.insert(entry.begin(), static_cast<uint8_t>(event.code & 0xFF));
        entry.insert(entry.begin(), event.kind == "hid" ? 'h' : 'd');
        out.push_back(entry);
    }
    return out;
}

struct SwitchStep {
    std::vector<std::u16string> fronts;  // in quick succession
    // What the Load button would have to load for the same result: a profile file, "user" for
    // the user's own settings as a file, "" for nothing at all.
    std::u16string loads;
    std::u16string on;  // kGaming, kCalls or "user": the settings on afterwards
    // Both counts are checked as growth during this step, not as totals.
    int notes;          // notifications this step
    int problems;       // problems shown this step
};

struct SwitchCase {
    const char* name;
    // This may be null; when set, it runs after the user's settings are captured and before the
    // first step.
    std::function<void(AppWorld&)> prepare;
    std::vector<SwitchStep> steps;
};

// For each step, `w` switches on the foreground while `reference` gets only Load-button presses.
// Their traffic and device registers must be equal. The user's own settings are saved into the
// reference's files so that "user" can be loaded by the button.
TEST(AppProfileSwitching, EachSwitchSendsWhatTheLoadButtonSendsAndTheUserGetsTheirOwnBack) {
    const std::u16string user = u"user";
    const std::u16string none;
    const std::vector<SwitchCase> cases = {
        {"linked, unlinked, linked",
         nullptr,
         {{{kGame}, kGaming, kGaming, 1, 0},
          {{kEditor}, user, user, 1, 0},
          {{kGame}, kGaming, kGaming, 1, 0}}},
        {"two linked programs: the second loads directly",
         nullptr,
         {{{kGame}, kGaming, kGaming, 1, 0},
          {{kPhone}, kCalls, kCalls, 1, 0},
          {{kEditor}, user, user, 1, 0}}},
        {"Alt+Tab through five windows writes once",
         nullptr,
         {{{kEditor, kPhone, kEditor, u"C:\\x\\calc.exe", kGame}, kGaming, kGaming, 1, 0},
          {{kPhone, kGame}, none, kGaming, 0, 0},
          {{kGame, kEditor}, user, user, 1, 0}}},
        {"an unlinked program after the user's own: nothing",
         nullptr,
         {{{kEditor}, none, user, 0, 0}}},
        {"a missing profile is told once and skipped",
         [](AppWorld& w) { w.files.RemoveFile(kGaming); },
         {{{kGame}, none, user, 0, 1},
          {{kEditor}, none, user, 0, 0},
          {{kGame}, none, user, 0, 0},
          {{kPhone}, kCalls, kCalls, 1, 0},
          {{kGame}, user, user, 1, 0}}},
        {"a damaged profile is told once and nothing of it is sent",
         [](AppWorld& w) {
             // "CurrentEffect=3" is 15 characters long, so only that line is replaced.
             std::string damaged = kGamingText;
             damaged.replace(damaged.find("CurrentEffect=3"), 15, "CurrentEffect=three");
             w.files.PutFile(kGaming, damaged);
         },
         {{{kGame}, none, user, 0, 1}, {{kEditor, kGame}, none, user, 0, 0}}},
        {"the automation off: nothing follows the foreground",
         [](AppWorld& w) { EXPECT_FALSE(w.switcher.SetSwitching(false)); },
         {{{kGame}, none, user, 0, 0}}},
    };
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(c.name);
        AppWorld w;
        // The same panel driven by the Load button alone, in step.
        AppWorld reference;
        // Captured before `prepare` and before any switch, so this holds the user's own settings.
        const std::vector<uint8_t> users = w.Profile();
        const std::u16string usersFile = u"C:\\Users\\user\\Tonedeck\\Users.ini";
        reference.files.PutFile(usersFile, users);
        if (c.prepare) c.prepare(w);
        w.timeline.clear();
        int step = 0;
        for (const SwitchStep& s : c.steps) {
            SCOPED_TRACE("step " + std::to_string(++step));
            const std::size_t notes = w.appShell.notes.size();
            const std::size_t problems = w.appShell.problems.size();
            w.Front(s.fronts);
            reference.timeline.clear();
            // An empty `loads` presses nothing, so that step expects `w` to send nothing at all.
            if (!s.loads.empty()) reference.Load(s.loads == user ? usersFile : s.loads);
            EXPECT_EQ(Traffic(w.timeline), Traffic(reference.timeline));
            EXPECT_EQ(w.firmware().registers(), reference.firmware().registers());
            w.timeline.clear();
            const std::vector<uint8_t> expected =
                s.on == user ? users : ProfileDocumentOf(reference.Panel().Settings()).Bytes();
            EXPECT_EQ(w.Profile(), expected);
            EXPECT_EQ(w.appShell.notes.size() - notes, static_cast<std::size_t>(s.notes));
            EXPECT_EQ(w.appShell.problems.size() - problems, static_cast<std::size_t>(s.problems));
        }
        // Switching reports only through appShell, never through the panel's own notices.
        EXPECT_TRUE(w.shell.notices.empty());
    }
}

// A program in front raises no event while it stays there: the program in front at the start is
// taken as a switch to it, so its profile does not wait for the user to leave and come back.
TEST(AppProfileSwitching, TheProgramInFrontAtTheStartIsTheFirstSwitch) {
    AppWorld w(kGame);
    AppWorld reference;
    reference.timeline.clear();
    reference.Load(kGaming);
    // Only time passes; no foreground event happens, yet the game's profile goes on as a switch
    // would put it.
    w.clock.Advance(kAppSwitchSettleMs);
    EXPECT_EQ(Traffic(w.timeline), Traffic(reference.timeline));
    EXPECT_EQ(w.Profile(), reference.Profile());
    EXPECT_EQ(w.appShell.notes.size(), 1u);

    // An unlinked program in front at the start changes nothing; the first switch to a linked
    // one after it is taken.
    AppWorld other(kEditor);
    const std::vector<uint8_t> users = other.Profile();
    other.clock.Advance(kAppSwitchSettleMs);
    // An unlinked program in front at the start sends nothing.
    EXPECT_TRUE(other.timeline.empty());
    other.Front({kGame});
    // The reference has kGaming loaded, so this compares against the game's profile.
    EXPECT_EQ(other.Profile(), reference.Profile());
    other.Front({kEditor});
    EXPECT_EQ(other.Profile(), users);
}

TEST(AppProfileSwitching, TheTrayItemsTakeEffectAtOnceAndAFailedWriteChangesNothing) {
    AppWorld w;
    const std::vector<uint8_t> users = w.Profile();
    w.Front({kEditor});
    // Linking the program that is already in front applies its profile at once, with no change of
    // foreground. The note names the profile without its folder or ".ini".
    EXPECT_FALSE(w.switcher.Link(kEditor, kCalls));
    EXPECT_NE(w.Profile(), users) << "the program in front takes its new profile at once";
    ASSERT_EQ(w.appShell.notes.size(), 1u);
    EXPECT_NE(U16ToUtf8(w.appShell.notes[0]).find("\"Calls\" for notepad.exe"), std::string::npos)
        << U16ToUtf8(w.appShell.notes[0]);

    const std::vector<uint8_t> calls = w.Profile();
    const std::vector<uint8_t> config = w.files.FileBytes(kConfig);
    // Making the config folder read-only makes the unlink's write fail. The notice carries the
    // system's error text.
    w.files.MakeReadOnly(u"C:\\Users\\user\\AppData\\Roaming\\Tonedeck");
    const FileNotice refused = w.switcher.Unlink(u"NOTEPAD.EXE");
    ASSERT_TRUE(refused);
    EXPECT_NE(U16ToUtf8(*refused).find("Access is denied."), std::string::npos)
        << U16ToUtf8(*refused);
    // The refused unlink leaves both the settings and the config file as they were.
    EXPECT_EQ(w.Profile(), calls) << "a link that could not be removed stays in force";
    EXPECT_EQ(w.files.FileBytes(kConfig), config);

    w.files.ClearFaults();
    EXPECT_FALSE(w.switcher.Unlink(u"NOTEPAD.EXE"));
    EXPECT_EQ(w.Profile(), users);
    // The link is made again, then switching is turned off, which must bring back the user's
    // settings.
    EXPECT_FALSE(w.switcher.Link(kEditor, kCalls));
    EXPECT_FALSE(w.switcher.SetSwitching(false));
    EXPECT_EQ(w.Profile(), users) << "switched off, the user's own settings are on";
}

TEST(AppProfileSwitching, TheProblemNamesTheFileAndTheProgram) {
    AppWorld w;
    w.files.RemoveFile(kGaming);
    w.Front({kGame});
    ASSERT_EQ(w.appShell.problems.size(), 1u);
    const std::string text = U16ToUtf8(w.appShell.problems[0]);
    EXPECT_NE(text.find("game.exe"), std::string::npos) << text;
    EXPECT_NE(text.find(U16ToUtf8(kGaming)), std::string::npos) << text;
}

// While a linked profile is on, panel changes apply to that profile's run. LastProfile keeps the
// user's settings both after a save and after exit.
TEST(AppProfileSwitching, TheLastProfileKeepsTheUsersSettingsWhileAnApplicationsIsOn) {
    AppWorld w;
    const std::vector<uint8_t> users = w.Profile();
    w.Front({kGame});
    ASSERT_NE(w.Profile(), users);
    // A change while the game is in front changes the game's run only.
    w.Click(u"EQS2Image");
    w.Drag(u"EQ60HzSliderImage", 0, 30);
    // Waiting both the longest save wait and the quiet time lets any pending save happen before
    // the file is read.
    w.clock.Advance(kSaveLongestWaitMs + kSaveQuietMs);
    EXPECT_EQ(ReadUserFile(w.files, kLastProfile).bytes, users);
    w.Panel().OnExit();
    EXPECT_EQ(w.files.FileBytes(kLastProfile), users) << "the exit keeps the user's too";
}

TEST(AppProfileSwitching, WithoutTheDeviceNothingGoesOutAndTheArrivalBringsTheApplications) {
    AppWorld w;
    w.world.Unplug(w.sound);
    // TakeNotices empties the queue, so each device change reaches the panel once.
    for (const DeviceChange& change : w.world.TakeNotices()) w.Panel().OnDeviceChange(change);
    w.timeline.clear();
    w.Front({kGame});
    // The switch still happens and is notified, but no HID traffic goes out while the device is
    // gone.
    for (const TrafficEvent& event : w.timeline) EXPECT_NE(event.kind, "hid");
    EXPECT_EQ(w.appShell.notes.size(), 1u);

    w.world.Plug(w.sound);
    for (const DeviceChange& change : w.world.TakeNotices()) w.Panel().OnDeviceChange(change);
    // The equalizer page shows: the arrival puts the game's current preset (S1) on the device.
    EXPECT_EQ(w.firmware().Register(288), 0x00);
    // Only the low four bits of this register are compared.
    EXPECT_EQ(w.firmware().Register(289) & 0x0F, 0x08);
    EXPECT_EQ(w.firmware().Register(290), 0x00);
}

}  // namespace
}  // namespace tonedeck::test
