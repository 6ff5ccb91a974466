// The hotkey section of the per-user AudioConfig.cfg: what each line binds, what it reports,
// and the one message the user gets.

#include "panel/app/hotkey_config.h"

#include <gtest/gtest.h>

#include "common/text.h"
#include "common/user_file.h"
#include "panel/app/hotkey_report.h"
#include "platform/sim/sim_file_system.h"

namespace tonedeck {
namespace {

using P = HotkeyProblem;

// Fields: modifiers and key are checked only when problem is empty. shown is ChordText of the
// binding, or the error's name part when there is a problem.
struct LineCase {
    const char* value;  // after "PresetS1="
    unsigned modifiers;
    unsigned key;
    const char* shown;  // ChordText, or the problem's name part
    std::optional<HotkeyProblem> problem;
};

TEST(HotkeyConfig, OneLineEach) {
    const LineCase cases[] = {
        {"Ctrl+Alt+1", kHotkeyCtrl | kHotkeyAlt, '1', "Ctrl+Alt+1", {}},
        {" shift + WIN + p ! ", kHotkeyShift | kHotkeyWin, 'P', "Shift+Win+P", {}},
        {"Control+F12", kHotkeyCtrl, 0x7B, "Ctrl+F12", {}},
        {"F24", 0, 0x87, "F24", {}},
        {"Alt+Num7", kHotkeyAlt, 0x67, "Alt+Num7", {}},
        {"Ctrl+PgDn", kHotkeyCtrl, 0x22, "Ctrl+PageDown", {}},
        {"VolumeMute", 0, 0xAD, "VolumeMute", {}},
        {"Ctrl+Alt+Plus", kHotkeyCtrl | kHotkeyAlt, 0xBB, "Ctrl+Alt+Plus", {}},
        {"Ctrl+Alt", 0, 0, "", P::NoKey},
        {"Ctrl+", 0, 0, "", P::NoKey},
        {"Ctrl+Alt+F25", 0, 0, "F25", P::UnknownKey},
        {"Ctrl+F0", 0, 0, "F0", P::UnknownKey},
        {"Ctrl+Hyper+1", 0, 0, "Hyper", P::UnknownKey},
        {"Ctrl++1", 0, 0, "+", P::UnknownKey},
        {"Ctrl+A+B", 0, 0, "", P::TwoKeys},
        {"Ctrl+Alt+L ; bathroom", kHotkeyCtrl | kHotkeyAlt, 'L', "Ctrl+Alt+L", {}},
        {"Ctrl+Alt+L;one; two", kHotkeyCtrl | kHotkeyAlt, 'L', "Ctrl+Alt+L", {}},
        {"Ctrl+Alt+Hyper ; note", 0, 0, "Hyper", P::UnknownKey},
        {"Alt+F4", 0, 0, "Alt+F4", P::WindowsKey},
        {"alt+f4 !", kHotkeyAlt, 0x73, "Alt+F4", {}},
        {"Alt+F4! ; mine all the same", kHotkeyAlt, 0x73, "Alt+F4", {}},
        {"Ctrl+Alt+F4", kHotkeyCtrl | kHotkeyAlt, 0x73, "Ctrl+Alt+F4", {}},
        {"Ctrl+Alt+ !", 0, 0, "", P::NoKey},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.value);
        const HotkeyConfig config =
            ParseHotkeys(Utf8ToU16(std::string("[Hotkeys]\r\nPresetS1=") + c.value + "\r\n"));
        // A bad line binds nothing and yields exactly one error.
        if (c.problem) {
            EXPECT_TRUE(config.bindings.empty());
            ASSERT_EQ(config.errors.size(), 1u);
            EXPECT_EQ(config.errors[0], (HotkeyError{2, *c.problem, Utf8ToU16(c.shown)}));
        } else {
            EXPECT_TRUE(config.errors.empty());
            ASSERT_EQ(config.bindings.size(), 1u);
            EXPECT_EQ(config.bindings[0].action, QuickAction::Preset1);
            EXPECT_EQ(config.bindings[0].chord, (HotkeyChord{c.modifiers, c.key}));
            // ChordText writes the canonical spelling, so it must equal shown.
            EXPECT_EQ(U16ToUtf8(ChordText(config.bindings[0].chord)), c.shown);
        }
    }
}

constexpr char kUserFile[] =
    "[Language]\r\n"               // 1
    "DefaultLanguage=English\r\n"  // 2
    "PresetS1=Ctrl+1\r\n"          // 3: another section's key
    "[hotkeys]\r\n"                // 4
    "; the user's keys\r\n"        // 5
    "PresetS1 = Ctrl+Alt+1\r\n"    // 6
    "NextPreset=Ctrl+Alt+N\r\n"    // 7
    "Volume=Ctrl+Alt+V\r\n"        // 8: no such action
    "MicMute\r\n"                  // 9: no "="
    "presets1=Ctrl+Alt+2\r\n"      // 10: PresetS1 again
    "Equalizer=ctrl+alt+n\r\n"     // 11: NextPreset's key
    "Virtual71=\r\n"               // 12: deliberately none
    "MicMute=Ctrl+Alt+Pause\r\n"   // 13
    "\r\n"                         // 14
    "[Skin]\r\n"                   // 15
    "Led=Ctrl+Alt+L\r\n";          // 16: outside the section

TEST(HotkeyConfig, BadLinesAreReportedByNumberAndTheRestStillCount) {
    const HotkeyConfig config = ParseHotkeys(Utf8ToU16(kUserFile));
    ASSERT_EQ(config.bindings.size(), 3u);
    EXPECT_EQ(config.bindings[0].action, QuickAction::Preset1);
    EXPECT_EQ(config.bindings[0].line, 6);
    EXPECT_EQ(config.bindings[1].action, QuickAction::NextPreset);
    EXPECT_EQ(config.bindings[2].action, QuickAction::MicMute);
    EXPECT_EQ(config.bindings[2].chord, (HotkeyChord{kHotkeyCtrl | kHotkeyAlt, 0x13}));
    EXPECT_EQ(config.errors, (std::vector<HotkeyError>{
                                 {8, P::UnknownAction, u"Volume"},
                                 {9, P::NoEquals, u""},
                                 {10, P::DuplicateAction, u"presets1", 6},
                                 {11, P::DuplicateKey, u"Ctrl+Alt+N", 7},
                             }));
}

TEST(HotkeyConfig, TheReportNamesLinesKeysAndActions) {
    const HotkeyConfig config = ParseHotkeys(Utf8ToU16(kUserFile));
    // A default QuickTexts holds the English wording.
    const QuickTexts english;
    // Held by another program, and refused for a reason of the system's own.
    const std::vector<RefusedHotkey> refused = {
        {config.bindings[2], u""}, {config.bindings[0], u"Invalid window handle. (1400)"}};
    const std::u16string report =
        HotkeyReport(u"C:\\Users\\u\\AudioConfig.cfg", config.errors, refused, english);
    // Errors come first in line order, then refused keys in the order given, each with its
    // action's display name.
    EXPECT_EQ(U16ToUtf8(report),
              "Some hotkeys in C:\\Users\\u\\AudioConfig.cfg do not work:\n"
              "Line 8 was ignored: there is no action Volume.\n"
              "Line 9 was ignored: it is not of the form Action=Key.\n"
              "Line 10 was ignored: presets1 already has a key on line 6.\n"
              "Line 11 was ignored: Ctrl+Alt+N is already used on line 7.\n"
              "Ctrl+Alt+Pause (Mute microphone) is in use by another program.\n"
              "Windows refused Ctrl+Alt+1 (Preset S1): Invalid window handle. (1400)");
    // With nothing to report the text is empty, so no message is shown.
    EXPECT_TRUE(HotkeyReport(u"x", {}, {}, english).empty());

    QuickTexts own;
    // Every {line} in a custom template is replaced, not just the first.
    own.Set(u"HotkeyLine", u"{line}: {problem} ({line})");
    EXPECT_EQ(U16ToUtf8(HotkeyErrorText(config.errors[0], own)),
              "8: there is no action Volume. (8)");
}

// The keys people press in every program, or to reach Windows itself.
TEST(HotkeyConfig, KeysWindowsUsesAreTakenOnlyWhenTheLineInsists) {
    // Each chord alone is refused as WindowsKey, and with " !" it binds. The error's name must
    // equal ChordText of that binding, so the message spells the key as the binding shows it.
    const char* used[] = {"Alt+F4",     "Alt+Tab",      "Shift+Alt+Tab",  "Alt+Esc",
                          "Ctrl+Esc",   "Ctrl+Alt+Del", "Ctrl+Shift+Esc", "Win+L",
                          "Win+D",      "Win+E",        "Win+R",          "Shift+Win+S",
                          "F1",         "Ctrl+C",       "Ctrl+V",         "Ctrl+X",
                          "Ctrl+Z",     "Ctrl+Y",       "Ctrl+A",         "Ctrl+S",
                          "PrintScreen"};
    for (const char* key : used) {
        SCOPED_TRACE(key);
        const std::u16string line = u"[Hotkeys]\nLed=" + Utf8ToU16(key);
        const HotkeyConfig refused = ParseHotkeys(line);
        EXPECT_TRUE(refused.bindings.empty());
        ASSERT_EQ(refused.errors.size(), 1u);
        EXPECT_EQ(refused.errors[0].problem, P::WindowsKey);
        const HotkeyConfig insisted = ParseHotkeys(line + u" !");
        EXPECT_TRUE(insisted.errors.empty());
        ASSERT_EQ(insisted.bindings.size(), 1u);
        EXPECT_EQ(refused.errors[0].name, ChordText(insisted.bindings[0].chord));
    }
    // Each differs from a used chord by a modifier or key, and binds without !.
    const char* free[] = {"Ctrl+Shift+C", "Ctrl+Alt+S",   "Alt+F5",   "Shift+F1",
                          "Win+F3",       "Ctrl+Alt+Esc", "Ctrl+Tab", "Ctrl+Alt+PrintScreen"};
    for (const char* key : free) {
        SCOPED_TRACE(key);
        const HotkeyConfig config = ParseHotkeys(u"[Hotkeys]\nLed=" + Utf8ToU16(key));
        EXPECT_TRUE(config.errors.empty());
        EXPECT_EQ(config.bindings.size(), 1u);
    }
}

TEST(HotkeyConfig, NotesAfterASemicolonAndTheWarningThatTellsHowToInsist) {
    // A note may follow the section header, and a line starting with ; is skipped. MicMute with
    // only a note binds nothing and reports nothing, so Led=Alt+F4 is the only error.
    const HotkeyConfig config =
        ParseHotkeys(Utf8ToU16("[Hotkeys] ; my keys\r\n"                   // 1
                               "; PresetS2=Ctrl+Alt+2\r\n"                 // 2
                               "EffectBathroom=Ctrl+Alt+L ; bathroom\r\n"  // 3
                               "MicMute= ; none yet\r\n"                   // 4
                               "Led=Alt+F4\r\n"                            // 5
                               "Equalizer = Alt+Tab ! ; mine\r\n"));       // 6
    ASSERT_EQ(config.bindings.size(), 2u);
    EXPECT_EQ(config.bindings[0].action, QuickAction::EffectBathroom);
    EXPECT_EQ(config.bindings[1].action, QuickAction::Equalizer);
    EXPECT_EQ(config.bindings[1].chord, (HotkeyChord{kHotkeyAlt, 0x09}));
    ASSERT_EQ(config.errors.size(), 1u);
    // The warning tells the user the exact text to write to insist.
    EXPECT_EQ(U16ToUtf8(HotkeyErrorText(config.errors[0], QuickTexts{})),
              "Line 5 was ignored: Alt+F4 is used by Windows and most programs. To take it all "
              "the same, write Alt+F4 ! on the line.");
}

// The section is found as the private-profile functions find AudioConfig.cfg's other sections, so
// the panel and a user's editor agree on which lines count.
TEST(HotkeyConfig, TheSectionIsFoundByTheProfileRules) {
    struct Case {
        const char* name;
        const char* file;
        std::vector<int> boundLines;
    };
    const Case cases[] = {
        {"only the first of two sections",
         "[Hotkeys]\r\nLed=Ctrl+Alt+L\r\n[Hotkeys]\r\nMicMute=Ctrl+Alt+M\r\n",
         {2}},
        {"the name runs to the last ]",
         "[Hotkeys] note]\r\nLed=Ctrl+Alt+L\r\n[ hotkeys ]\r\nMicMute=Ctrl+Alt+M\r\n",
         {4}},
        {"a CR alone ends a line", "[Hotkeys]\rLed=Ctrl+Alt+L\rMicMute=Ctrl+Alt+M\r\n", {2, 3}},
        {"a [ without ] is no header", "[Hotkeys]\r\n[Skin\r\nLed=Ctrl+Alt+L\r\n", {3}},
    };
    for (const Case& c : cases) {
        const HotkeyConfig config = ParseHotkeys(Utf8ToU16(c.file));
        std::vector<int> lines;
        for (const HotkeyBinding& binding : config.bindings) lines.push_back(binding.line);
        EXPECT_EQ(lines, c.boundLines) << c.name;
    }
}

// A write cut short between its two steps leaves the last good copy: the keys are read from it.
TEST(HotkeyConfig, ReadFromTheLastGoodCopyAfterACutShortSwap) {
    // Only the backup and temporary copies exist, not the file itself; the keys must come from the
    // backup (L), not the temporary copy (K).
    SimFileSystem files;
    const std::u16string path = u"C:\\Users\\u\\AudioConfig.cfg";
    files.PutFile(BackupPathOf(path), std::string("[Hotkeys]\r\nLed=Ctrl+Alt+L\r\n"));
    files.PutFile(TemporaryPathOf(path), std::string("[Hotkeys]\r\nLed=Ctrl+Alt+K\r\n"));
    const HotkeyConfig config = LoadHotkeys(files, path);
    ASSERT_EQ(config.bindings.size(), 1u);
    EXPECT_EQ(config.bindings[0].chord.virtualKey, unsigned{'L'});
}

TEST(HotkeyConfig, FileInAnyEncodingAndNoFileAtAll) {
    SimFileSystem files;
    const std::u16string path = u"C:\\Users\\u\\AudioConfig.cfg";
    // No file at all gives no bindings, not an error.
    EXPECT_TRUE(LoadHotkeys(files, path).bindings.empty());
    // UTF-16 little-endian with a byte-order mark, built by widening each ASCII byte with a zero
    // byte.
    std::vector<uint8_t> utf16 = {0xFF, 0xFE};
    for (char c : std::string("[Hotkeys]\r\nLed=Win+F1\r\n")) {
        utf16.push_back(static_cast<uint8_t>(c));
        utf16.push_back(0);
    }
    files.PutFile(path, utf16);
    HotkeyConfig config = LoadHotkeys(files, path);
    ASSERT_EQ(config.bindings.size(), 1u);
    // F1 is virtual key 0x70.
    EXPECT_EQ(config.bindings[0].chord, (HotkeyChord{kHotkeyWin, 0x70}));
    files.PutFile(path, std::string("[Hotkeys]\nLed=Win+F2"));  // no mark, no final line end
    config = LoadHotkeys(files, path);
    ASSERT_EQ(config.bindings.size(), 1u);
    // F2 is virtual key 0x71, read from a file with no mark and no final line end.
    EXPECT_EQ(config.bindings[0].chord.virtualKey, 0x71u);
}

}  // namespace
}  // namespace tonedeck
