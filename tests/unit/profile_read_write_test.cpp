// Sound profiles: the file a save writes, what a load applies and sends, and loads of damaged
// files that cost only the damaged keys.

#include <gtest/gtest.h>

#include "common/text.h"
#include "panel/settings/profile_format.h"
#include "panel/settings/register_map.h"
#include "panel/window/window_errors.h"
#include "platform/sim/emulated_profile_store.h"
#include "settings_rig.h"

namespace tonedeck {
namespace {

using test::Reports;
using test::SettingsRig;

// Every test writes and reads this one profile in the rig's install folder.
const std::u16string kProfile = std::u16string(test::kRigAppDir) + u"mine.ini";

// This is exactly what a save of the factory state writes: CRLF lines, with sections and keys in a
// fixed order. Tests edit copies of it to build changed or damaged files. The last field of each S
// line is read as the equalizer switch, as TheLastPresetLineDecidesEqEnable shows.
constexpr char kFactoryFile[] =
    "[EQ]\r\nS1=0x400,0x400,0x400,0x400,0x400,0\r\nS2=0x400,0x400,0x400,0x400,0x400,0\r\n"
    "S3=0x400,0x400,0x400,0x400,0x400,0\r\nS4=0x400,0x400,0x400,0x400,0x400,0\r\n"
    "[3D]\r\nLeftAlpha=10\r\nLeftBeta=3\r\nRightAlpha=10\r\nRightBeta=3\r\nFBM=1\r\n3DEN=0\r\n"
    "[Effect]\r\nCurrentEffect=1\r\n"
    "[Virtual7ch1]\r\nC=200,70\r\nL=143,93\r\nLS=120,150\r\nLB=143,206\r\nRB=256,206\r\n"
    "RS=280,150\r\nSUB=200,100\r\nR=256,93\r\n7ch1EN=0\r\n"
    "[LED]\r\nLEDON=1\r\n";

// A sound device is added before Start, and the start's logs are cleared, so each test sees only
// its own reports and view events.
class Profiles : public ::testing::Test, public SettingsRig {
  protected:
    void SetUp() override {
        sound = world.AddSoundDevice();
        Start();
        ClearLogs();
    }
    std::string FileText() {
        const auto bytes = files.FileBytes(kProfile);
        return std::string(bytes.begin(), bytes.end());
    }
    void Put(const std::string& text) { files.PutFile(kProfile, text); }
    // The factory file with each pair's first text replaced by its second.
    static std::string Factory(std::vector<std::pair<std::string, std::string>> changes) {
        std::string text = kFactoryFile;
        // Only the first occurrence of each from-text is replaced. A from-text that is absent
        // makes find return npos, and replace then throws std::out_of_range.
        for (const auto& [from, to] : changes) text.replace(text.find(from), from.size(), to);
        return text;
    }
    // The keys a load could not use, as "[section] key = value; ...", "" when there was none.
    std::string Load() {
        std::vector<uint8_t> bytes = files.FileBytes(kProfile);
        std::vector<ProfileValueProblem> problems;
        // Keys that fail are gathered in problems, while the readable keys are still applied to
        // settings and sent to the device.
        controller.ReadProfile(ProfileDocument(bytes, ProfileMarks::All), problems);
        std::string text;
        for (const auto& problem : problems) {
            if (!text.empty()) text += "; ";
            text += "[" + U16ToUtf8(problem.section) + "] " + U16ToUtf8(problem.key) + " = " +
                    U16ToUtf8(problem.value);
        }
        return text;
    }
    // The bytes go straight into the simulated file, without any dialog.
    void Save() { files.PutFile(kProfile, controller.ProfileForSaving().Bytes()); }
};

TEST_F(Profiles, FactoryStateIsWrittenInKeyOrderWithOnlyIdleReports) {
    // Saving reads the state without writing any register: the device sees only five idle reports.
    Save();
    EXPECT_EQ(FileText(), kFactoryFile);
    EXPECT_EQ(firmware().SentReports(), Reports().I().I().I().I().I().list)
        << "four presets and the current one: no register while saving";
    // The flag is back to false once the save has ended.
    EXPECT_FALSE(settings.savingProfile);
}

TEST_F(Profiles, FactoryRoundTripChangesNothingAndResendsEveryPreset) {
    Save();
    const SoundSettings before = settings;
    ClearLogs();
    EXPECT_EQ(Load(), "");
    EXPECT_EQ(settings.presets.Record(1), before.presets.Record(1));
    EXPECT_EQ(settings.presets.Record(4), before.presets.Record(4));
    EXPECT_EQ(settings.eqBlock, before.eqBlock);
    EXPECT_EQ(settings.d3, before.d3);
    EXPECT_EQ(settings.eqEnable, before.eqEnable);
    EXPECT_EQ(settings.d3Enable, before.d3Enable);
    EXPECT_EQ(settings.currentEffect, before.currentEffect);
    EXPECT_EQ(settings.speakerPlaces, before.speakerPlaces);
    EXPECT_EQ(settings.ledOn, before.ledOn);
    // Each preset, then the current one again: eight blocks of 288 to 297.
    int blocks = 0;
    const auto reports = firmware().SentReports();
    const auto block = Reports().W(288, 0x00).list;
    // Counts the places where the first two reports of a 288 write appear one after the other. The
    // bound i + 1 < size keeps reports[i + 1] in range, so an empty or one-report list counts
    // zero.
    for (std::size_t i = 0; i + 1 < reports.size(); ++i) {
        if (reports[i] == block[0] && reports[i + 1] == block[1]) ++blocks;
    }
    // Four presets, each followed by the current one again, give 4 × 2 = 8 blocks.
    EXPECT_EQ(blocks, 8);
    EXPECT_EQ(world.filterDriver().roomEffect(), 0u);
}

TEST_F(Profiles, LoadKeepsTheCurrentPresetAndTakesTheLowTwelveBits) {
    controller.SelectPreset(3);
    view.events.clear();
    // The low twelve bits of 0x1000 are zero, so S2's first band loads as 0, while 0xABC fits and
    // stays as it is.
    Put(Factory({{"S2=0x400", "S2=0x1000"}, {"S3=0x400", "S3=0xABC"}}));
    EXPECT_EQ(Load(), "");
    EXPECT_EQ(settings.currentPreset, 3);
    EXPECT_EQ(settings.presets.Load(2).bands[0], 0);
    EXPECT_EQ(settings.presets.Load(3).bands[0], 0xABC);
    EXPECT_EQ(settings.eqBlock.bands[0], 0xABC) << "S3 live";
    std::vector<std::string> shown;
    for (const auto& event : view.events) {
        if (event.rfind("show S", 0) == 0) shown.push_back(event);
    }
    // The view shows each preset as it loads and then returns to the current S3, which gives the
    // pairs (S1,S3), (S2,S3), (S3,S3), (S4,S3).
    EXPECT_EQ(shown, (std::vector<std::string>{"show S1", "show S3", "show S2", "show S3",
                                               "show S3", "show S3", "show S4", "show S3"}));
    // Register 288 holds the low byte of 0xABC, which is 0xBC.
    EXPECT_EQ(firmware().Register(288), 0xBC) << "S3 was written last";
}

TEST_F(Profiles, TheLastPresetLineDecidesEqEnable) {
    std::string text = kFactoryFile;
    // 34 is the length of "S2=0x400,0x400,0x400,0x400,0x400,0": 3 + 5 × 6 + 1.
    text.replace(text.find("S2=0x400,0x400,0x400,0x400,0x400,0"), 34,
                 "S2=0x400,0x400,0x400,0x400,0x400,1");
    Put(text);
    EXPECT_EQ(Load(), "");
    // S2 says 1 but S4, read later, says 0, so the equalizer ends up off.
    EXPECT_FALSE(settings.eqEnable);
    text.replace(text.find("S4=0x400,0x400,0x400,0x400,0x400,0"), 34,
                 "S4=0x400,0x400,0x400,0x400,0x400,7,junk,9");
    Put(text);
    EXPECT_EQ(Load(), "");
    EXPECT_TRUE(settings.eqEnable) << "any number but 0 switches on; extra fields ignored";
    EXPECT_EQ(firmware().Register(297) & kEqBypassBit, 0);
}

TEST_F(Profiles, WithoutTheLedSectionTheLedStaysAsItWas) {
    controller.ToggleLed();
    ASSERT_FALSE(settings.ledOn);
    std::string text = kFactoryFile;
    // Erases everything from [LED] to the end of the file.
    text.erase(text.find("[LED]"));
    Put(text);
    ClearLogs();
    EXPECT_EQ(Load(), "");
    EXPECT_FALSE(settings.ledOn);
    EXPECT_EQ(std::count(view.events.begin(), view.events.end(), "show LED"), 0);
}

struct BadRow {
    const char* what;
    std::string text;
    std::string problems;
};

TEST_F(Profiles, ADamagedKeyKeepsItsSettingAndTheOthersAreStillRead) {
    std::string factory = kFactoryFile;
    auto with = [&](const std::string& from, const std::string& to) {
        std::string text = factory;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    // A 60,000-character value; the expected problem keeps only its first 255 characters.
    const std::string longLine = "[EQ]\r\nS1=" + std::string(60000, '7') + "\r\n";
    std::string garbage;
    // 131 is odd, so (i * 131 + 7) % 256 takes every byte value once in each run of 256, which
    // gives 16 full rounds over 4096 bytes.
    for (int i = 0; i < 4096; ++i) garbage += static_cast<char>((i * 131 + 7) % 256);
    // Empty and unreadable files report no problem, a missing key is not a problem, and a leading
    // UTF-8 mark is skipped before the keys are read.
    const std::vector<BadRow> rows = {
        {"empty file", "", ""},
        {"binary garbage", garbage, ""},
        {"60,000 characters", longLine, "[EQ] S1 = " + std::string(255, '7')},
        {"abc", with("LeftBeta=3", "LeftBeta=abc"), "[3D] LeftBeta = abc"},
        {"too large", with("RightAlpha=10", "RightAlpha=999999999999"),
         "[3D] RightAlpha = 999999999999"},
        {"missing key", with("SUB=200,100\r\n", ""), ""},
        {"short preset", with("S3=0x400,0x400,0x400,0x400,0x400,0", "S3=0x123,0x400"),
         "[EQ] S3 = 0x123,0x400"},
        {"UTF-8 mark", "\xEF\xBB\xBF" + with("LeftBeta=3", "LeftBeta=x"), "[3D] LeftBeta = x"},
    };
    for (const BadRow& row : rows) {
        Put(row.text);
        EXPECT_EQ(Load(), row.problems) << row.what;
    }

    // Keys before and after the bad one are applied; the bad line itself changes nothing.
    controller.ResetEqualizer();
    std::string text = with("S1=0x400", "S1=0x7FF");
    text.replace(text.find("S3=0x400,0x400,0x400,0x400,0x400,0"), 34, "S3=0x123,zz");
    text.replace(text.find("LeftBeta=3"), 10, "LeftBeta=7");
    text.replace(text.find("C=200,70"), 8, "C=999,999");
    text.replace(text.find("SUB=200,100"), 11, "SUB=1");
    const SpeakerPoint subBefore = settings.speakerPlaces[kSpeakerSub];
    Put(text);
    // C=999,999 is accepted, while SUB=1 has too few numbers and is reported.
    EXPECT_EQ(Load(), "[EQ] S3 = 0x123,zz; [Virtual7ch1] SUB = 1");
    EXPECT_EQ(settings.presets.Load(1).bands[0], 0x7FF);
    // The bad S3 line leaves S3 at its reset value, 0x400.
    EXPECT_EQ(settings.presets.Load(3).bands[0], 0x400);
    EXPECT_EQ(settings.d3.leftBeta, 7);
    EXPECT_EQ(settings.speakerPlaces[kSpeakerC], (SpeakerPoint{999, 999})) << "no clamping";
    EXPECT_EQ(settings.speakerPlaces[kSpeakerSub], subBefore);
}

TEST_F(Profiles, ValuesOutsideTheirRangeAreHeldSafely) {
    std::string text = kFactoryFile;
    // 276 = 256 + 20, so keeping the low eight bits gives 20.
    text.replace(text.find("LeftAlpha=10"), 12, "LeftAlpha=276");  // low 8 bits: 20
    text.replace(text.find("FBM=1"), 5, "FBM=5");
    text.replace(text.find("CurrentEffect=1"), 15, "CurrentEffect=9");
    Put(text);
    EXPECT_EQ(Load(), "");
    EXPECT_EQ(settings.d3.leftAlpha, 20);
    // Any nonzero FBM switches it on.
    EXPECT_TRUE(settings.d3.fbm);
    // Room effect 9 falls back to 1, and the driver's room effect stays 0.
    EXPECT_EQ(settings.currentEffect, 1) << "the driver is never sent an unknown effect";
    EXPECT_EQ(world.filterDriver().roomEffect(), 0u);
}

TEST_F(Profiles, SavingAfterAPresetSwitchKeepsTheEqualizerOnTheDevice) {
    controller.ToggleEqEnable();  // stored into S1 with Bypass 0
    controller.SelectPreset(2);   // S2's record still has Bypass 1
    // The save must not bring S2's Bypass into the live block. Bypass stays off, and a page show
    // writes register 297 with the bypass bit clear.
    Save();
    EXPECT_FALSE(settings.eqBlock.bypass);
    controller.PageShown(SettingsPage::kEq);  // writes the whole block
    EXPECT_EQ(firmware().Register(297) & kEqBypassBit, 0);
}

}  // namespace
}  // namespace tonedeck
