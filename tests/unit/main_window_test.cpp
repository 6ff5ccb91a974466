/*
 * Unit tests for the main window's plain helpers: cutting the application title and per-user
 * folder name to fixed lengths, reading the tray hint from the program folder's AudioConfig.cfg
 * through a simulated file system, mapping tray-icon events to actions for both shell versions,
 * counting refused tray-icon adds, and deciding from the lock outcome and a found window whether
 * another copy runs. Each test builds its own inputs; only TrayHintTest shares state, through its
 * fixture.
 */
#include <gtest/gtest.h>

#include "panel/window/single_instance.h"
#include "panel/window/tray_actions.h"
#include "panel/window/window_texts.h"
#include "platform/sim/emulated_profile_store.h"
#include "platform/sim/sim_file_system.h"

namespace tonedeck {
namespace {

// Each row gives the input lengths and the lengths kept: up to 31 title and 127 folder-name
// characters pass unchanged, one more is already cut, and far longer inputs end at the same
// limits.
TEST(WindowTextsTest, TitleAndFolderNameAreCutToTheirFields) {
    struct Case {
        std::size_t titleLength, folderLength;
        std::size_t expectedTitle, expectedFolder;
    };
    const Case cases[] = {
        {0, 0, 0, 0},
        {31, 127, 31, 127},
        {32, 128, 31, 127},
        {300, 1023, 31, 127},
    };
    for (const auto& c : cases) {
        AudioConfig config;
        config.InstallAppTitle = std::u16string(c.titleLength, u'T');
        config.InstallFolderName = std::u16string(c.folderLength, u'F');
        EXPECT_EQ(ApplicationTitle(config), std::u16string(c.expectedTitle, u'T'))
            << "title of " << c.titleLength;
        EXPECT_EQ(PerUserFolderName(config), std::u16string(c.expectedFolder, u'F'))
            << "folder name of " << c.folderLength;
    }
}

// The cut keeps the first 31 characters as they are, including the trailing space, so no trimming
// happens after cutting.
TEST(WindowTextsTest, TitleKeepsItsFirstCharacters) {
    AudioConfig config;
    config.InstallAppTitle = u"Tonedeck Control Panel for the 7.1 Headset";
    EXPECT_EQ(ApplicationTitle(config), u"Tonedeck Control Panel for the ");
}

// The fixture wires the profile store to the simulated file system and gives AppDir a trailing
// backslash, so the program-folder copy is AppDir followed directly by AudioConfig.cfg.
class TrayHintTest : public ::testing::Test {
  protected:
    TrayHintTest() { config.AppDir = u"C:\\Program Files\\Tonedeck\\"; }

    SimFileSystem files;
    EmulatedProfileStore profiles{files};
    AudioConfig config;
};

// Only the program-folder file counts: the per-user copy and the same key under another section
// are ignored, and the spaces around the value are trimmed.
TEST_F(TrayHintTest, ReadsTheProgramFolderCopy) {
    files.PutFile(u"C:\\Program Files\\Tonedeck\\AudioConfig.cfg",
                  "[Install]\r\nHintName=wrong section\r\n"
                  "[TrayIconHint]\r\nHintName = Tonedeck 7.1 \r\n");
    files.PutFile(u"C:\\Users\\me\\AppData\\Roaming\\Tonedeck\\AudioConfig.cfg",
                  "[TrayIconHint]\r\nHintName=per-user copy\r\n");
    EXPECT_EQ(ReadTrayHint(profiles, config), u"Tonedeck 7.1");
}

// A missing file, a section without HintName and an empty value all give an empty hint; the same
// path is overwritten between the checks.
TEST_F(TrayHintTest, EmptyWhenTheKeyOrTheFileIsMissing) {
    EXPECT_EQ(ReadTrayHint(profiles, config), u"");
    files.PutFile(u"C:\\Program Files\\Tonedeck\\AudioConfig.cfg", "[TrayIconHint]\r\nOther=x\r\n");
    EXPECT_EQ(ReadTrayHint(profiles, config), u"");
    files.PutFile(u"C:\\Program Files\\Tonedeck\\AudioConfig.cfg",
                  "[TrayIconHint]\r\nHintName=\r\n");
    EXPECT_EQ(ReadTrayHint(profiles, config), u"");
}

// A 40-character value is cut to 31 characters, the same limit the title has.
TEST_F(TrayHintTest, LongHintIsCutToItsField) {
    files.PutFile(u"C:\\Program Files\\Tonedeck\\AudioConfig.cfg",
                  "[TrayIconHint]\r\nHintName=" + std::string(40, 'h') + "\r\n");
    EXPECT_EQ(ReadTrayHint(profiles, config), std::u16string(31, u'h'));
}

// Each event is checked with the version-4 flag on and off; only the right release differs,
// opening the menu for older shells alone.
TEST(TrayActionsTest, ClickKeysAndDoubleClickRestoreAndOneMenuOpensPerRightClick) {
    struct Case {
        TrayEvent event;
        TrayAction version4;  // what a shell that took version 4 sends
        TrayAction legacy;    // what an older shell sends
        const char* what;
    };
    using E = TrayEvent;
    using A = TrayAction;
    const Case cases[] = {
        {E::LeftDoubleClick, A::Restore, A::Restore, "left double-click"},
        {E::RightDoubleClick, A::Restore, A::Restore, "right double-click"},
        {E::MiddleDoubleClick, A::Restore, A::Restore, "middle double-click"},
        {E::Select, A::Restore, A::Restore, "a single click"},
        {E::KeySelect, A::Restore, A::Restore, "Enter or Space on the icon"},
        {E::ContextMenu, A::OpenMenu, A::OpenMenu, "Shift+F10, the menu key, a right click"},
        // Version 4 follows the release with ContextMenu; opening on both shows the menu twice.
        {E::RightUp, A::None, A::OpenMenu, "right release"},
        {E::RightDown, A::None, A::None, "right press"},
        {E::LeftDown, A::None, A::None, "left press"},
        {E::LeftUp, A::None, A::None, "left release"},
        {E::MiddleDown, A::None, A::None, "middle press"},
        {E::MiddleUp, A::None, A::None, "middle release"},
        {E::Move, A::None, A::None, "move"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TrayActionFor(c.event, true), c.version4) << c.what;
        EXPECT_EQ(TrayActionFor(c.event, false), c.legacy) << c.what;
    }
}

// A success at once ends the retries; after it, kAttempts - 1 refusals each ask again, and the
// next refusal, the kAttempts-th in a row, gives up and shows the window.
TEST(TrayActionsTest, ARefusedIconIsAskedForAgainUntilTheWindowShowsInstead) {
    TrayAddRetries retries;
    EXPECT_EQ(retries.Attempted(true), TrayAddRetries::Next::Done);
    for (int attempt = 1; attempt < TrayAddRetries::kAttempts; ++attempt) {
        ASSERT_EQ(retries.Attempted(false), TrayAddRetries::Next::AskAgain) << attempt;
    }
    EXPECT_EQ(retries.Attempted(false), TrayAddRetries::Next::ShowWindow);
    // Taken at last (the shell restarted): a later refusal starts the count afresh.
    EXPECT_EQ(retries.Attempted(true), TrayAddRetries::Next::Done);
    EXPECT_EQ(retries.Attempted(false), TrayAddRetries::Next::AskAgain);
}

// The second argument says whether a running copy's window was found; it changes the answer only
// when creating the lock failed outright.
TEST(SingleInstanceTest, ALockHeldElsewhereOrARunningCopysWindowStopsTheStart) {
    EXPECT_FALSE(AnotherInstanceRuns(LockOutcome::Created, false));
    EXPECT_FALSE(AnotherInstanceRuns(LockOutcome::Created, true)) << "the lock decides";
    EXPECT_TRUE(AnotherInstanceRuns(LockOutcome::AlreadyExists, false));
    // A copy started with administrator rights holds a lock this one may not open.
    EXPECT_TRUE(AnotherInstanceRuns(LockOutcome::AccessDenied, false));
    // A title the system refuses as a lock name must not keep the only copy from starting,
    // but without the lock a running copy's window still refuses a second one.
    EXPECT_FALSE(AnotherInstanceRuns(LockOutcome::Failed, false));
    EXPECT_TRUE(AnotherInstanceRuns(LockOutcome::Failed, true));
}

}  // namespace
}  // namespace tonedeck
