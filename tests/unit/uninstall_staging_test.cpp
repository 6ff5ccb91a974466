// Where the uninstaller's working copy runs: a folder made fresh, with a name nobody can guess,
// that only administrators and the system can write; never a folder someone made first, never
// the user's temporary folder, and nothing left once Windows restarts.

#include "setup/uninstall_staging.h"

#include <gtest/gtest.h>

#include "common/text.h"
#include "platform/sim/sim_file_operations.h"
#include "platform/sim/sim_file_removal.h"
#include "platform/sim/sim_file_system.h"
#include "platform/sim/sim_staging_area.h"

namespace tonedeck {
namespace {

// The installed uninstaller. StageCopy copies from here, and StageByMove moves it away.
constexpr char16_t kInstalled[] = u"C:\\Program Files\\Tonedeck\\TonedeckUninstall.exe";

// The staging area, file operations and removal sims all take files by reference. Declaring files
// first makes it exist before they are constructed, since members are built in declaration order.
class UninstallStagingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Windows\Temp is the parent of every staged folder, so it must exist before staging.
        files.CreateFolder(u"C:\\Windows");
        files.CreateFolder(u"C:\\Windows\\Temp");
        files.PutFile(kInstalled, "uninstaller");
    }

    SimFileSystem files;
    SimStagingArea area{files};
    SimFileOperations fileOps{files};
    SimFileRemoval removal{files};
};

// Sixteen equal bytes: one random draw, written as 32 hex digits in the folder name.
std::vector<uint8_t> Bytes(uint8_t value) { return std::vector<uint8_t>(16, value); }

TEST_F(UninstallStagingTest, TheCopyRunsFromAFreshAdminOnlyFolderWithARandomName) {
    // draws is the queue of random results the area hands out. 0xA5 makes a name of sixteen "A5".
    area.draws = {Bytes(0xA5)};

    const auto staged = StageCopy(area, fileOps, removal, kInstalled);

    ASSERT_TRUE(staged);
    EXPECT_EQ(staged->folder,
              u"C:\\Windows\\Temp\\TonedeckUninstall-A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5");
    EXPECT_EQ(staged->program, staged->folder + u"\\TonedeckUninstall.exe");
    EXPECT_EQ(files.FileBytes(staged->program), files.FileBytes(kInstalled));
    EXPECT_FALSE(area.UserCanWrite(staged->program));
    // Even a file that does not exist yet beside the program cannot be made by the user, so no DLL
    // can be planted there.
    EXPECT_FALSE(area.UserCanWrite(staged->folder + u"\\version.dll"));
    EXPECT_EQ(StagedCommandLine(*staged, kInstalled, false),
              u"\"" + staged->program + u"\" /Stage \"" + kInstalled + u"\"");
}

TEST_F(UninstallStagingTest, AFolderSomeoneMadeFirstIsNeverUsed) {
    // A user may create folders in the Windows folder's Temp, and plant a DLL in one.
    const std::u16string planted =
        u"C:\\Windows\\Temp\\TonedeckUninstall-11111111111111111111111111111111";
    files.PutFile(planted + u"\\version.dll", "planted");
    // The first draw names the planted folder. StageCopy must refuse that taken name and use the
    // second draw.
    area.draws = {Bytes(0x11), Bytes(0x22)};

    const auto staged = StageCopy(area, fileOps, removal, kInstalled);

    ASSERT_TRUE(staged);
    // Compared in upper case, because Windows paths ignore case and a folder differing only in
    // case would be the same folder.
    EXPECT_NE(AsciiUpper(staged->folder), AsciiUpper(planted));
    EXPECT_FALSE(area.UserCanWrite(staged->program));
    const std::vector<uint8_t> plantedBytes = files.FileBytes(planted + u"\\version.dll");
    EXPECT_EQ(std::string(plantedBytes.begin(), plantedBytes.end()), "planted");
    // Nothing was put into the planted folder, and its DLL is left untouched.
    EXPECT_FALSE(files.FileExists(planted + u"\\TonedeckUninstall.exe"));
}

TEST_F(UninstallStagingTest, WithoutRandomNumbersOrAFreeNameNothingIsStaged) {
    // When random numbers cannot be had, StageCopy gives up and does not make up a predictable
    // name.
    area.randomFails = true;
    EXPECT_FALSE(StageCopy(area, fileOps, removal, kInstalled));

    area.randomFails = false;
    // Every draw StageCopy may try names a folder that already exists, so all kStagingAttempts
    // attempts fail.
    for (int i = 0; i < kStagingAttempts; ++i) {
        const std::vector<uint8_t> bytes = Bytes(static_cast<uint8_t>(0x30 + i));
        std::u16string name = u"C:\\Windows\\Temp\\TonedeckUninstall-";
        // Two hex digits per byte, built the same way as the staged names.
        for (const uint8_t byte : bytes) name += HexText(byte, 2);
        files.CreateFolder(name);
        area.draws.push_back(bytes);
    }
    EXPECT_FALSE(StageCopy(area, fileOps, removal, kInstalled));
    // No folder was given admin-only rights, which shows no folder was made or taken over.
    EXPECT_TRUE(area.adminOnly.empty());
}

TEST_F(UninstallStagingTest, AFailedCopyLeavesNoFolder) {
    // With the source gone, the copy fails after the folder was made, and that folder must be
    // removed again.
    files.RemoveFile(kInstalled);
    EXPECT_FALSE(StageCopy(area, fileOps, removal, kInstalled));
    EXPECT_TRUE(files.ListFolder(u"C:\\Windows\\Temp").empty());
}

TEST_F(UninstallStagingTest, TheQuietUninstallerMovesItsOwnFileThere) {
    // The quiet uninstaller moves its own file into the staging folder instead of copying it.
    const auto staged = StageByMove(area, removal, kInstalled);

    ASSERT_TRUE(staged);
    EXPECT_FALSE(files.FileExists(kInstalled));
    EXPECT_TRUE(files.FileExists(staged->program));
    EXPECT_FALSE(area.UserCanWrite(staged->program));
}

TEST_F(UninstallStagingTest, OnlyAStagedCopyLeavesItselfAndItsFolderToTheNextStart) {
    const auto staged = StageCopy(area, fileOps, removal, kInstalled);
    ASSERT_TRUE(staged);

    // StagedProgramOf recognises a program only when it sits directly in a Windows\Temp folder
    // named with the prefix and exactly 32 hex digits.
    const auto found = StagedProgramOf(area, staged->program);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->folder, staged->folder);
    LeaveStagingToReboot(removal, *found);
    // The file must come before its folder, because a folder can only be removed once it is empty.
    EXPECT_EQ(removal.atReboot, (std::vector<std::u16string>{staged->program, staged->folder}))
        << "the file before its folder";

    // These paths are refused: the user's temp folder, a name without a suffix, another folder, a
    // non-hex G, only 16 digits, a path one level too deep, and the installed program.
    for (const char16_t* elsewhere :
         {u"C:\\Users\\user\\AppData\\Local\\Temp\\TonedeckUninstall-1234.exe",
          u"C:\\Windows\\Temp\\TonedeckUninstall.exe",
          u"C:\\Windows\\Temp\\Other\\TonedeckUninstall.exe",
          u"C:\\Windows\\Temp\\TonedeckUninstall-0123456789ABCDEF0123456789ABCDEG\\x.exe",
          u"C:\\Windows\\Temp\\TonedeckUninstall-0123456789ABCDEF\\x.exe",
          u"C:\\Windows\\Temp\\TonedeckUninstall-0123456789ABCDEF0123456789ABCDEF\\sub\\x.exe",
          kInstalled}) {
        SCOPED_TRACE(U16ToUtf8(elsewhere));
        EXPECT_FALSE(StagedProgramOf(area, elsewhere));
    }
}

}  // namespace
}  // namespace tonedeck
