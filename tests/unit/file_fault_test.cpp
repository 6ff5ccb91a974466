// Profiles on a disk that refuses them: the last profile and the Save button writing into a
// read-only or full folder, and a last profile cut short. Nothing already saved is lost, every
// failure is told with the file and the system's reason, and the program always starts.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <functional>
#include <set>

#include "panel/settings/register_map.h"
#include "panel/window/window_errors.h"
#include "panel_world.h"

namespace tonedeck {
namespace {

using test::PanelWorld;

// Drives a simulated panel through start, edits and exit over a simulated file system, injecting
// faults between steps and then restarting over the same files to see what survived. FilePanel
// adds a restart that drops the panel and its recorded errors and notices but keeps the files. Its
// exit turns a thrown WindowError into text. Each test first writes good files, then injects a
// read-only folder, a size limit or a truncated last profile, and checks the failure text, the
// bytes on disk and the settings a fresh start reads.
const std::u16string kUserFolder = u"C:\\Users\\user\\AppData\\Roaming\\Tonedeck";
const std::u16string kLastProfile = kUserFolder + u"\\LastProfile.ini";
const std::u16string kProfileFolder = u"C:\\Users\\user\\Tonedeck";

// Adds restart and exit steps to PanelWorld. The simulated files outlive the panel, so a restart
// sees whatever the previous exit wrote.
struct FilePanel : PanelWorld {
    void Restart() {
        // The panel is dropped before the lists are cleared, so anything its teardown reports is
        // discarded too. Only the new start's errors and notices remain.
        panel.reset();
        host.errors.clear();
        shell.notices.clear();
        Panel().Construct();
    }
    // The exit's failure text, "" when it saved.
    std::string Exit() {
        // Stays empty when OnExit returns normally. Only a WindowError is caught, so any other
        // exception fails the test.
        std::string failure;
        try {
            Panel().OnExit();
        } catch (const WindowError& error) {
            failure = U16ToUtf8(error.Text());
        }
        // The panel is dropped in both cases, so a later Restart or Construct starts from the
        // files alone.
        panel.reset();
        return failure;
    }
    std::string Notices() const {
        std::string text;
        // Each notice is followed by "; ", so two notices read "a; b; " and none reads as empty.
        for (const auto& notice : shell.notices) text += U16ToUtf8(notice) + "; ";
        return text;
    }
};

// One injected write failure: inject changes the simulated file system just before the exit, and
// reason is the system text the failure message must contain.
struct WriteFault {
    const char* name;
    std::function<void(SimFileSystem&)> inject;
    const char* reason;
};

TEST(FileFaults, ExitIntoAReadOnlyOrFullFolderIsToldAndKeepsTheLastProfileWhole) {
    // The full case limits the user folder to the byte count BytesBelow reports for it at that
    // moment.
    const std::vector<WriteFault> faults = {
        {"read-only", [](SimFileSystem& f) { f.MakeReadOnly(kUserFolder); }, "Access is denied."},
        {"full", [](SimFileSystem& f) { f.LimitFolder(kUserFolder, f.BytesBelow(kUserFolder)); },
         "There is not enough space on the disk."},
    };
    for (const WriteFault& fault : faults) {
        // A fresh world per fault, so one case's read-only flag or size limit cannot carry into
        // the next.
        FilePanel w;
        w.Panel().Construct();
        w.Click(u"EQEQENImage");
        w.Drag(u"EQ60HzSliderImage", 0, 500);  // band 1 of S1 to code 0
        ASSERT_EQ(w.Exit(), "");
        // The bytes of the clean first exit, which the faulted exit below must leave exactly as
        // they are.
        const std::vector<uint8_t> saved = w.files.FileBytes(kLastProfile);

        w.Restart();
        w.Click(u"EQEQENImage");
        // The second session's edits, none of which the faulted exit may write.
        w.Drag(u"EQ60HzSliderImage", 0, -500);
        w.Click(u"LEDImage");
        // The fault goes in after the edits, so only the exit's save meets it.
        fault.inject(w.files);
        const std::string failure = w.Exit();
        EXPECT_NE(failure.find(U16ToUtf8(kLastProfile)), std::string::npos) << fault.name;
        EXPECT_NE(failure.find(fault.reason), std::string::npos) << fault.name << ": " << failure;
        // A DSP control register still at 0 shows the exit stopped at the failed save instead of
        // carrying on.
        EXPECT_EQ(w.firmware().Register(kRegDspControl), 0) << fault.name << ": exit went on";
        EXPECT_EQ(w.world.OpenHandleCount(), 0u) << fault.name;
        EXPECT_EQ(w.files.FileBytes(kLastProfile), saved) << fault.name;
        // No leftover .new file: the failed write leaves nothing beside the last profile.
        EXPECT_FALSE(w.files.FileExists(kLastProfile + u".new")) << fault.name;

        // Faults are cleared before the restart, so the start reads the files as the failed exit
        // left them without meeting the fault itself.
        w.files.ClearFaults();
        w.Restart();
        // The start must be silent, and the values checked are those of the first session's save,
        // not the second session's edits.
        EXPECT_TRUE(w.shell.notices.empty()) << fault.name << ": " << w.Notices();
        const SoundSettings& s = w.Panel().Settings();
        EXPECT_EQ(s.presets.Load(1).bands[0], 0) << fault.name;
        EXPECT_TRUE(s.eqEnable) << fault.name;
        EXPECT_TRUE(s.ledOn) << fault.name;
        w.Exit();
    }
}

TEST(FileFaults, AReadOnlyUserFolderWithoutALastProfileIsToldAndStartsFromTheDefaults) {
    FilePanel w;
    // Removing the configuration empties the user folder so RemoveEmptyFolder can delete it. The
    // parent is then made read-only so the folder cannot be created again.
    w.files.RemoveFile(kUserFolder + u"\\AudioConfig.cfg");
    ASSERT_TRUE(w.files.RemoveEmptyFolder(kUserFolder));
    w.files.MakeReadOnly(u"C:\\Users\\user\\AppData\\Roaming");
    w.Panel().Construct();
    w.Click(u"EQEQENImage");
    // The save cannot create the missing user folder, so the exit reports its path as not found.
    EXPECT_NE(w.Exit().find("The system cannot find the path specified."), std::string::npos);
    EXPECT_FALSE(w.files.DirectoryExists(kUserFolder));
    // The parent stays read-only through the restart. With no last profile the start is silent and
    // uses the defaults, EQ off.
    w.Restart();
    EXPECT_TRUE(w.shell.notices.empty()) << w.Notices();
    EXPECT_FALSE(w.Panel().Settings().eqEnable);
    w.Exit();
}

TEST(FileFaults, SaveIntoAReadOnlyFolderIsToldAndKeepsTheSavedProfileAndTheRememberedPath) {
    FilePanel w;
    w.Panel().Construct();
    w.Drag(u"EQ60HzSliderImage", 0, -500);
    // The answer has no extension; the saved file is looked for with .ini added.
    w.dialogs.answer = kProfileFolder + u"\\mysound";
    w.Click(u"Menu1Label");
    const std::u16string saved = kProfileFolder + u"\\mysound.ini";
    const std::vector<uint8_t> bytes = w.files.FileBytes(saved);
    ASSERT_FALSE(bytes.empty());
    EXPECT_TRUE(w.shell.notices.empty()) << w.Notices();

    // The user's own folder refuses: the saved file stays as it was, and the user is told.
    w.files.MakeReadOnly(kProfileFolder);
    w.Drag(u"EQ60HzSliderImage", 0, 500);
    // Only the read-only folder's write is tried with this answer; the existing mysound.ini must
    // keep its bytes.
    w.dialogs.answer = kProfileFolder + u"\\other";
    w.Click(u"Menu1Label");
    EXPECT_EQ(w.files.FileBytes(saved), bytes);
    ASSERT_EQ(w.shell.notices.size(), 1u);
    EXPECT_NE(w.Notices().find("other.ini\": Access is denied."), std::string::npos) << w.Notices();
    EXPECT_EQ(w.Panel().Profiles().LastSavedPath(), saved) << "an unwritten file is not remembered";

    // The program folder is never written: a standard user's save works the same.
    w.files.ClearFaults();
    // Only the program folder is read-only now, and the dialog still answers "other", so this save
    // writes other.ini and becomes the remembered path.
    w.files.MakeReadOnly(u"C:\\Program Files\\Tonedeck");
    w.Click(u"Menu1Label");
    EXPECT_TRUE(w.files.FileExists(kProfileFolder + u"\\other.ini"));
    EXPECT_EQ(w.Panel().Profiles().LastSavedPath(), kProfileFolder + u"\\other.ini");
    w.Exit();
}

// A file the user picks in the Save dialog is replaced by a complete profile, not merged into.
TEST(FileFaults, SaveWritesACompleteFileOverWhatTheNameHeld) {
    FilePanel w;
    w.Panel().Construct();
    const std::u16string target = kProfileFolder + u"\\notes.ini";
    // The file already holds a section the panel does not write and a different EQ key.
    w.files.PutFile(target, "[Mine]\r\nkeep=me\r\n[EQ]\r\nS9=1\r\n");
    w.dialogs.answer = target;
    w.Click(u"Menu1Label");
    const auto bytes = w.files.FileBytes(target);
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_EQ(text.find("[Mine]"), std::string::npos) << text;
    // rfind from position 0 matches only at the start, so the new file must begin with the EQ
    // section and its S1 key.
    EXPECT_EQ(text.rfind("[EQ]\r\nS1=", 0), 0u) << text;
    // std::end of a string literal points past its terminating NUL, so subtracting one compares
    // only the text bytes.
    EXPECT_EQ(w.files.FileBytes(target + u".bak"),
              std::vector<uint8_t>(std::begin("[Mine]\r\nkeep=me\r\n[EQ]\r\nS9=1\r\n"),
                                   std::end("[Mine]\r\nkeep=me\r\n[EQ]\r\nS9=1\r\n") - 1))
        << "the replaced file is kept as the last good copy";
    w.Exit();
}

// The keys a profile holds, in the order a load reads them.
const std::vector<std::string> kReadOrder = {"S1",
                                             "S2",
                                             "S3",
                                             "S4",
                                             "LeftAlpha",
                                             "LeftBeta",
                                             "RightAlpha",
                                             "RightBeta",
                                             "FBM",
                                             "3DEN",
                                             "CurrentEffect",
                                             "7ch1EN",
                                             "L",
                                             "R",
                                             "C",
                                             "SUB",
                                             "LS",
                                             "RS",
                                             "LB",
                                             "RB",
                                             "LEDON"};

// Keys with a whole line (ended by its line break) in `text`.
std::set<std::string> WholeKeys(const std::string& text) {
    std::set<std::string> keys;
    std::size_t start = 0;
    // Only lines ended by CRLF are scanned, so text after the last line break is ignored. Lines
    // without '=', such as section headers, add nothing. For "[EQ]\r\nS1=1\r\nS2=" the result is
    // {"S1"}.
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        const std::string line = text.substr(start, end - start);
        const std::size_t equals = line.find('=');
        if (equals != std::string::npos) keys.insert(line.substr(0, equals));
    }
    return keys;
}

std::vector<uint8_t> AsUtf16(const std::vector<uint8_t>& ansi) {
    // A byte-order mark FF FE, then each byte as the low byte of a 16-bit unit, so "S1" becomes FF
    // FE 'S' 00 '1' 00. This matches UTF-16LE only for single-byte characters.
    std::vector<uint8_t> wide = {0xFF, 0xFE};
    for (uint8_t byte : ansi) wide.insert(wide.end(), {byte, 0});
    return wide;
}

TEST(FileFaults, ALastProfileCutShortCostsOnlyItsBrokenKeysAndTheProgramStarts) {
    FilePanel w;
    w.Panel().Construct();
    w.Click(u"EQS4Image");
    w.Drag(u"EQ60HzSliderImage", 0, -500);  // S4 band 1 to 0xFFF
    // The effect chosen here is the one CurrentEffect must read back as 3 whenever its line
    // survives a cut.
    w.Click(u"PageEffectLabel");
    w.Click(u"EffectButtonStoneGalleryImage");
    ASSERT_EQ(w.Exit(), "");
    const std::vector<uint8_t> whole = w.files.FileBytes(kLastProfile);
    const std::string text(whole.begin(), whole.end());
    // Only the count is compared: the saved file has as many whole key lines as kReadOrder lists.
    ASSERT_EQ(WholeKeys(text).size(), kReadOrder.size());

    // Every line cut in its middle and after its line break, in both encodings; the wide file
    // is cut inside a character.
    struct Cut {
        std::size_t bytes;
        bool wide;
    };
    std::vector<Cut> cuts;
    for (std::size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos;
         start = end + 2) {
        // Per line: a narrow cut in its middle, a narrow cut just after its CRLF, and a wide cut.
        // The wide cut is the 2-byte mark plus two bytes per character up to the line's middle,
        // plus one to split that character. For "[EQ]" at 0..4 the cuts are 2, 6 and 7.
        cuts.push_back({start + (end - start) / 2, false});
        cuts.push_back({end + 2, false});
        cuts.push_back({2 + 2 * (start + (end - start) / 2) + 1, true});
    }
    std::size_t told = 0;
    for (const Cut& cut : cuts) {
        const std::string what =
            (cut.wide ? "UTF-16 cut at " : "cut at ") + std::to_string(cut.bytes);
        std::vector<uint8_t> bytes = cut.wide ? AsUtf16(whole) : whole;
        bytes.resize(cut.bytes);
        w.files.PutFile(kLastProfile, bytes);
        // A .damaged copy left by the previous cut is removed, so the check below sees only this
        // start's copy.
        w.files.RemoveFile(kLastProfile + u".damaged");
        ASSERT_NO_THROW(w.Restart()) << what;
        EXPECT_TRUE(w.Panel().Settings().devicePresent) << what;
        // At most one notice per start. When there is one, it names the last profile and the
        // truncated bytes are kept beside it as .damaged.
        ASSERT_LE(w.shell.notices.size(), 1u) << what << ": " << w.Notices();
        if (!w.shell.notices.empty()) {
            ++told;
            EXPECT_NE(w.Notices().find("LastProfile.ini"), std::string::npos) << what;
            EXPECT_EQ(w.files.FileBytes(kLastProfile + u".damaged"), bytes)
                << what << ": the file as found is kept aside";
        }

        // Characters left intact: a wide cut drops the 2-byte mark and halves, discarding the
        // split character. Cut 7 keeps (7-2)/2 = 2 characters.
        const std::size_t kept = cut.wide ? (cut.bytes - 2) / 2 : cut.bytes;
        const std::set<std::string> wholeKeys = WholeKeys(text.substr(0, kept));
        const SoundSettings& s = w.Panel().Settings();
        // A cut after a line break loses no key it kept whole and names none; only a file
        // left with no key at all is told.
        const bool atLineEnd = !cut.wide && text.compare(cut.bytes - 2, 2, "\r\n") == 0;
        if (atLineEnd) {
            EXPECT_EQ(w.shell.notices.empty(), !wholeKeys.empty()) << what << ": " << w.Notices();
        }
        // Band 1 of S4 reads 0xFFF only when the S4 line survived whole; otherwise the start must
        // give 1024.
        EXPECT_EQ(s.presets.Load(4).bands[0], wholeKeys.count("S4") ? 0xFFF : 1024) << what;
        if (wholeKeys.count("CurrentEffect")) {
            EXPECT_EQ(s.currentEffect, 3) << what;
        }

        // The exit writes the whole profile again: the next start is clean and holds the same.
        const int effect = s.currentEffect;
        std::array<EqBlock, kPresetCount> presets;
        for (int p = 1; p <= kPresetCount; ++p) presets[p - 1] = s.presets.Load(p);
        // The exit must save cleanly even after a start from a damaged file.
        ASSERT_EQ(w.Exit(), "") << what;
        w.Restart();
        EXPECT_TRUE(w.shell.notices.empty()) << what << " then restarted: " << w.Notices();
        EXPECT_EQ(w.Panel().Settings().currentEffect, effect) << what;
        for (int p = 1; p <= kPresetCount; ++p) {
            EXPECT_EQ(w.Panel().Settings().presets.Load(p), presets[p - 1]) << what << " S" << p;
        }
        // The panel is dropped without an exit, so the next cut's start reads only the file put in
        // place for it.
        w.panel.reset();
    }
    // Reports how many cuts produced a notice; the count is printed, not asserted.
    std::printf("[ faults   ] cut last profiles: %zu, of them told as damaged: %zu\n", cuts.size(),
                told);
}

}  // namespace
}  // namespace tonedeck
