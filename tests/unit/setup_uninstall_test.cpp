// The uninstaller on the simulated world, after a real install there: what goes, what stays,
// files in use, the installer's list of what it placed, and configurations and lists it must
// not trust.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "platform/sim/sim_file_removal.h"
#include "setup/installed_list.h"
#include "setup/uninstall.h"
#include "tests/unit/setup_world.h"

namespace tonedeck::setup_test {
namespace {

// The default place the uninstaller runs from; the uninstaller reads the AudioConfig.cfg beside
// it, so removing that file or copying the program elsewhere changes what it does.
constexpr char16_t kUninstaller[] = u"C:\\Program Files\\Tonedeck\\Uninstall.exe";
// The machine-wide Run key: the uninstaller may delete its Tonedeck value but must leave the key
// itself, which other programs share.
constexpr char16_t kRunKeyPath[] = u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
// The all-users Start Menu folder the installer fills; it goes only when nothing the user added is
// left in it.
constexpr char16_t kLinks[] =
    u"C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\Tonedeck";

// Runs a full English install in the given world. A failed ASSERT here returns only from this
// helper, and the calling test goes on.
void InstallIn(SetupWorld& world) {
    auto form = world.ShowFormInEnglish();
    world.RunInstall(*form);
    ASSERT_EQ(form->InstallSucceeded(), 1);
}

// Hands the world's simulated file system, profiles, registry, services, processes, shell and
// clock to the uninstaller as one bundle, together with the removal object the test controls, and
// runs the uninstaller as if started from `program`.
UninstallOutcome UninstallIn(SetupWorld& world, FileRemoval& removal,
                             const std::u16string& program = kUninstaller) {
    const UninstallPorts ports{world.files,     removal,        world.profiles,
                               world.system,    world.registry, world.services,
                               world.processes, world.shell,    world.clock};
    return RunUninstall(ports, program, false, world.SetupFolderFiles());
}

// kInstallDir ends with a backslash, so a relative name joins directly: InInstall(u"Tonedeck.exe")
// gives the panel's full path.
std::u16string InInstall(const std::u16string& name) { return kInstallDir + name; }

// Each test gets a fresh world and a removal object that works on that world's files.
class UninstallTest : public ::testing::Test {
  protected:
    void Install() { InstallIn(world); }

    UninstallOutcome Uninstall(const std::u16string& program = kUninstaller) {
        return UninstallIn(world, removal, program);
    }

    // Looks in the native registry view of HKEY_LOCAL_MACHINE only.
    bool MachineKey(const std::u16string& path) {
        return world.registry.KeyExists(RegistryRoot::kLocalMachine, SimRegistryView::kNative,
                                        path);
    }

    SetupWorld world;
    // Built from world.files, so it must stay declared after world: members are initialised in
    // declaration order.
    SimFileRemoval removal{world.files};
};

TEST_F(UninstallTest, EverythingTheInstallerPlacedGoesButTheUsersFolderStays) {
    Install();
    // The service must exist before the uninstall, so that its absence afterwards shows the
    // uninstaller removed it.
    ASSERT_TRUE(world.services.Exists(u"Tonewarden"));
    // These files live in the user's roaming folder, which the uninstaller must leave alone.
    world.files.PutFile(u"C:\\Users\\user\\AppData\\Roaming\\Tonedeck\\Rock.ini", "profile");
    world.files.PutFile(kPerUserConfig, "[Language]\r\nDefaultLanguage=English\r\n");
    // Where earlier installers left the update package, and where a run cut short leaves it.
    world.files.PutFile(u"C:\\Windows\\system32\\Windows6.1-KB3033929-x64.msu", "package");
    // The package in the install folder is not one the installer lists, yet it must still go.
    world.files.PutFile(InInstall(u"Windows6.1-KB3033929-x64.msu"), "package");

    const UninstallOutcome outcome = Uninstall();

    EXPECT_EQ(outcome.result, UninstallResult::kRemoved);
    EXPECT_FALSE(world.services.Exists(u"Tonewarden"));
    ASSERT_FALSE(world.processes.broadcasts.empty());
    // The exit message must be the last broadcast, so a running panel is asked to end before its
    // files are removed.
    EXPECT_EQ(world.processes.broadcasts.back().first, u"WM_HVN16xxAPP_EXIT");
    for (const char16_t* key :
         {u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\HVN16xxAudioExt",
          u"SYSTEM\\CurrentControlSet\\Services\\Tonegate", u"SOFTWARE\\HVN USB DeviceId Group",
          u"SOFTWARE\\HVN HID DeviceId Group"}) {
        EXPECT_FALSE(MachineKey(key)) << U16ToUtf8(key);
    }
    EXPECT_FALSE(world.MachineText(kRunKeyPath, u"Tonedeck"));
    EXPECT_TRUE(MachineKey(kRunKeyPath)) << "the Run key itself belongs to Windows";
    for (const char16_t* gone :
         {u"C:\\Windows\\system32\\Tonewarden.exe", u"C:\\Windows\\system32\\drivers\\Tonegate.sys",
          u"C:\\Windows\\system32\\Windows6.1-KB3033929-x64.msu",
          u"C:\\Program Files\\Tonedeck\\Windows6.1-KB3033929-x64.msu"}) {
        EXPECT_FALSE(world.files.FileExists(gone)) << U16ToUtf8(gone);
    }
    EXPECT_FALSE(world.files.DirectoryExists(kInstallDir));
    EXPECT_FALSE(world.files.DirectoryExists(kLinks));
    // The parent of the Start Menu folder belongs to Windows and stays.
    EXPECT_TRUE(world.files.DirectoryExists(kPrograms));
    EXPECT_TRUE(world.files.FileExists(kPerUserConfig));
    EXPECT_TRUE(world.files.FileExists(u"C:\\Users\\user\\AppData\\Roaming\\Tonedeck\\Rock.ini"));
    // Nothing was held open, so nothing is left for removal at the next start.
    EXPECT_TRUE(removal.atReboot.empty());
}

TEST_F(UninstallTest, WhatTheUserPutInTheInstallFolderStaysAndKeepsTheFolder) {
    Install();
    // The file the user added keeps the install folder, and the user's link keeps the Start Menu
    // folder.
    world.files.PutFile(std::u16string(kInstallDir) + u"Notes.txt", "mine");
    world.files.PutFile(std::u16string(kLinks) + u"\\My link.lnk", "mine");

    EXPECT_EQ(Uninstall().result, UninstallResult::kRemoved);

    EXPECT_TRUE(world.files.FileExists(std::u16string(kInstallDir) + u"Notes.txt"));
    // The installer's own files and folders still go from a folder that stays.
    EXPECT_FALSE(world.files.FileExists(std::u16string(kInstallDir) + u"Tonedeck.exe"));
    EXPECT_FALSE(world.files.DirectoryExists(std::u16string(kInstallDir) + u"Skin"));
    EXPECT_TRUE(world.files.FileExists(std::u16string(kLinks) + u"\\My link.lnk"));
    EXPECT_FALSE(world.files.FileExists(std::u16string(kLinks) + u"\\Tonedeck.lnk"));
}

TEST_F(UninstallTest, AFileStillInUseIsTriedForAWhileThenLeftToTheNextStart) {
    Install();
    const std::u16string panel = std::u16string(kInstallDir) + u"Tonedeck.exe";
    // Held without a count, the panel's file stays locked through every removal attempt.
    removal.HoldOpen(panel);
    // Sleeps from the install are counted first, so that only the uninstaller's own waits are
    // checked below.
    const std::size_t sleepsBefore = world.clock.sleeps().size();

    const UninstallOutcome outcome = Uninstall();

    EXPECT_EQ(outcome.result, UninstallResult::kRemovedAtReboot);
    const std::vector<uint32_t> waits(world.clock.sleeps().begin() + sleepsBefore,
                                      world.clock.sleeps().end());
    // kRemoveAttempts tries with a pause of kRemoveRetryMs between each pair of them: n tries give
    // n − 1 pauses.
    EXPECT_EQ(std::count(waits.begin(), waits.end(), kRemoveRetryMs), kRemoveAttempts - 1);
    const std::vector<std::u16string> expected{panel, u"C:\\Program Files\\Tonedeck"};
    // The order matters: the folder can only go at the next start after the file inside it.
    EXPECT_EQ(removal.atReboot, expected) << "the folder follows the file it still holds";
    // Files that are not held are removed at once, not deferred.
    EXPECT_FALSE(world.files.FileExists(std::u16string(kInstallDir) + u"AudioConfig.cfg"));
}

TEST_F(UninstallTest, AFileReleasedWhileWaitingIsNotLeftBehind) {
    Install();
    const std::u16string panel = std::u16string(kInstallDir) + u"Tonedeck.exe";
    // Held for all but the last attempt, so the last try removes the file and nothing is deferred.
    removal.HoldOpen(panel, kRemoveAttempts - 1);

    EXPECT_EQ(Uninstall().result, UninstallResult::kRemoved);
    EXPECT_FALSE(world.files.FileExists(panel));
    EXPECT_FALSE(world.files.DirectoryExists(kInstallDir));
    EXPECT_TRUE(removal.atReboot.empty());
}

// A control panel in the tray takes seconds to save, put the device back and end after the exit
// message; Windows keeps its file until then. The uninstaller waits for it, not for a fixed
// number of retries, and a panel that never ends costs a bounded wait and a file left to the
// next start. One that is busy when first asked misses that message and takes a later one.
TEST(UninstallRunningPanel, IsClosedAndWaitedForSoItsFileGoes) {
    // closesAfterMs is how long the panel takes to end after it takes the exit message; busyForMs
    // is how long it ignores messages at first.
    struct Case {
        const char* name;
        uint32_t closesAfterMs;
        uint32_t busyForMs;
        UninstallResult result;
    };
    // Only the panels that are still busy, or still running, when the wait ends leave their file.
    // The case that is busy for 10 s and then ends after 3 s needs about 13 s in all, which is
    // still inside the wait.
    const Case cases[] = {
        {"ends at once", 0, 0, UninstallResult::kRemoved},
        {"ends after 8 s", 8000, 0, UninstallResult::kRemoved},
        {"ends after 25 s", 25000, 0, UninstallResult::kRemoved},
        {"busy for 10 s, then ends after 3 s", 3000, 10000, UninstallResult::kRemoved},
        {"busy past the wait", 0, 60000, UninstallResult::kRemovedAtReboot},
        {"never ends", kWaitForever, 0, UninstallResult::kRemovedAtReboot},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetupWorld world;
        // Given the processes, the removal sees a running panel's file as held until that process
        // ends.
        SimFileRemoval removal{world.files, &world.processes};
        InstallIn(world);
        const std::u16string panel = std::u16string(kInstallDir) + u"Tonedeck.exe";
        world.processes.AlreadyRunning(panel, c.closesAfterMs, c.busyForMs);
        // The starting tick, for checking that the total wait stays bounded.
        const uint32_t start = world.clock.TickCount();

        const UninstallOutcome outcome = UninstallIn(world, removal);

        EXPECT_EQ(outcome.result, c.result);
        // The panel's file is still there exactly when its removal was deferred to the next start.
        EXPECT_EQ(world.files.FileExists(panel), c.result != UninstallResult::kRemoved);
        ASSERT_FALSE(world.processes.broadcasts.empty());
        EXPECT_EQ(world.processes.broadcasts.back().first, u"WM_HVN16xxAPP_EXIT");
        // Even a panel that never ends keeps the uninstall within 45 s of simulated time.
        EXPECT_LE(world.clock.TickCount() - start, 45000u) << "the wait has a limit";
        // Every process handle the uninstaller opened to wait on the panel must be closed again.
        EXPECT_EQ(world.processes.OpenHandleCount(), 0u);
    }
}

TEST_F(UninstallTest, TheRunValueGoesOnlyWhenItStillStartsThisInstallation) {
    Install();
    // The Run value is pointed at another copy of the panel, so it no longer starts this
    // installation.
    const RegistryKey run =
        world.registry.OpenKey(RegistryRoot::kLocalMachine, kRunKeyPath, kKeyAllAccess);
    world.registry.SetValue(run, u"Tonedeck", RegistryType::kSz,
                            RegistryStringBytes(u"\"D:\\Elsewhere\\Tonedeck.exe\" -start"));
    world.registry.CloseKey(run);

    Uninstall();

    // The uninstaller leaves that value unchanged because its command no longer names this
    // installation's panel.
    EXPECT_EQ(world.MachineText(kRunKeyPath, u"Tonedeck"),
              u"\"D:\\Elsewhere\\Tonedeck.exe\" -start");
}

TEST_F(UninstallTest, WithoutItsConfigurationNothingIsTouched) {
    Install();
    // Without the configuration beside it, the uninstaller cannot know the installation and must
    // refuse.
    world.files.RemoveFile(std::u16string(kInstallDir) + u"AudioConfig.cfg");

    EXPECT_EQ(Uninstall().result, UninstallResult::kNotInstalled);

    // The service, the files and the Run value all survive the refused uninstall.
    EXPECT_TRUE(world.services.Exists(u"Tonewarden"));
    EXPECT_TRUE(world.files.FileExists(std::u16string(kInstallDir) + u"Tonedeck.exe"));
    EXPECT_TRUE(world.MachineText(kRunKeyPath, u"Tonedeck"));
}

// The user's own things beside ours: a skin and a language of their own, a picture added to a
// shipped skin and a note in the manual folder.
const std::pair<const char16_t*, const char*> kUsersFiles[] = {
    {u"Skin\\Mine\\SkinSetting.ini", "[Skin]"}, {u"Skin\\Mine\\Pictures\\Back.png", "mine"},
    {u"Skin\\Blue\\Extra.png", "mine"},         {u"Language\\Русский\\Language.ini", "[Setup]"},
    {u"Manual\\English\\Notes.txt", "mine"},
};

// Those files, with the folders they need, as TreeBelow lists them.
std::set<std::u16string> UsersTree() {
    // Paths are relative to the install folder; a folder appears with its final backslash.
    std::set<std::u16string> tree;
    for (const auto& [name, text] : kUsersFiles) {
        const std::u16string path = name;
        tree.insert(path);
        for (auto slash = path.find(u'\\'); slash != std::u16string::npos;
             slash = path.find(u'\\', slash + 1)) {
            tree.insert(path.substr(0, slash + 1));
        }
    }
    return tree;
}

TEST(UninstallList, OnlyWhatTheInstallerPlacedGoesWithOrWithoutItsList) {
    struct Case {
        const char* name;
        // Changes the world after the user's files are placed and before the uninstall.
        std::function<void(SetupWorld&)> before;
    };
    const Case cases[] = {
        {"the installer's list", [](SetupWorld&) {}},
        {"no list: an installation from before the list was kept",
         [](SetupWorld& w) { w.files.RemoveFile(std::u16string(kInstallDir) + u"Installed.lst"); }},
        {"a list the user partly deleted the files of",
         [](SetupWorld& w) {
             // The list still names these files, and removing an entry that is already gone must
             // not fail or leave anything listed in `left`.
             w.files.RemoveFile(std::u16string(kInstallDir) + u"Language\\Deutsch\\Language.ini");
             w.files.RemoveFile(std::u16string(kInstallDir) + u"Skin\\Blue\\Pictures\\Back.png");
             // Only the Pictures folder is emptied; Skin\Blue keeps the user's Extra.png.
             w.files.RemoveEmptyFolder(std::u16string(kInstallDir) + u"Skin\\Blue\\Pictures");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetupWorld world;
        SimFileRemoval removal{world.files};
        InstallIn(world);
        // The user's files are placed after the install, so the installer's list cannot name them.
        for (const auto& [name, text] : kUsersFiles) world.files.PutFile(InInstall(name), text);
        c.before(world);

        const UninstallOutcome outcome = UninstallIn(world, removal);

        EXPECT_EQ(outcome.result, UninstallResult::kRemoved);
        EXPECT_TRUE(outcome.left.empty());
        // Exactly the user's files, and the folders that hold them, remain; Skin\Blue survives
        // only because of Extra.png.
        EXPECT_EQ(world.TreeBelow(kInstallDir), UsersTree());
        for (const auto& [name, text] : kUsersFiles) {
            EXPECT_EQ(world.FileText(InInstall(name)), text) << U16ToUtf8(name);
        }
    }
}

TEST_F(UninstallTest, TheListNamesWhatThisInstallationPlacedInItsFolder) {
    Install();
    const auto list = ReadInstalledList(world.files, kInstallDir);
    ASSERT_TRUE(list);
    // The entries are relative and sorted, and the list does not name itself. The setup's Klingon
    // language is listed although the wizard does not offer it.
    EXPECT_EQ(list->files,
              (std::vector<std::u16string>{
                  u"AudioConfig.cfg", u"Language\\Deutsch\\Language.ini",
                  u"Language\\English\\Language.ini", u"Language\\Klingon\\Language.ini",
                  u"Manual\\English\\Manual.pdf", u"Setup.ico", u"Skin\\Blue\\Pictures\\Back.png",
                  u"Skin\\Blue\\SkinSetting.ini", u"Tonedeck.exe", u"Uninstall.exe"}));
    // Folders have no final backslash, and the install folder itself is not listed.
    EXPECT_EQ(list->folders,
              (std::vector<std::u16string>{u"Language", u"Language\\Deutsch", u"Language\\English",
                                           u"Language\\Klingon", u"Manual", u"Manual\\English",
                                           u"Skin", u"Skin\\Blue", u"Skin\\Blue\\Pictures"}));
    // The first path is the list itself; every other name returned beside it must be gone once the
    // install has ended.
    const auto beside = InstalledListFiles(kInstallDir);
    for (auto other = beside.begin() + 1; other != beside.end(); ++other) {
        EXPECT_FALSE(world.files.FileExists(*other)) << U16ToUtf8(*other);
    }
}

// An upgrade carries a new picture and no longer the old one; what the user added meanwhile
// survives it, and the uninstaller still knows the old picture as ours.
TEST_F(UninstallTest, AReinstallKeepsTheUsersFilesAndItsListKeepsWhatTheFirstPlaced) {
    Install();
    for (const auto& [name, text] : kUsersFiles) world.files.PutFile(InInstall(name), text);
    // The user's own sections are appended to the per-user file; the reinstall must not rewrite
    // them.
    world.files.PutFile(kPerUserConfig, world.FileText(kPerUserConfig) +
                                            "[Hotkeys]\r\nMicMute=Ctrl+Alt+M\r\n"
                                            "[Mine]\r\nNote=kept\r\n");
    const auto perUserBefore = world.files.FileBytes(kPerUserConfig);
    // The second setup no longer ships the old picture and carries a new one.
    world.files.RemoveFile(world.setupDir + u"Skin\\Blue\\Pictures\\Back.png");
    world.files.PutFile(world.setupDir + u"Skin\\Blue\\New.png", "png v2");
    // The payloads are marked "v2", so the reinstalled files can be told from the first ones.
    world.PutPayloads("v2");

    Install();

    for (const auto& [name, text] : kUsersFiles) {
        EXPECT_EQ(world.FileText(InInstall(name)), text) << U16ToUtf8(name);
    }
    EXPECT_EQ(world.files.FileBytes(kPerUserConfig), perUserBefore);
    EXPECT_EQ(world.FileText(InInstall(u"Skin\\Blue\\New.png")), "png v2");
    // The panel was overwritten with the v2 payload.
    EXPECT_EQ(world.FileText(InInstall(u"Tonedeck.exe")), "APP107-v2");

    // The old Back.png came from the first install only, yet it goes too: the saved list keeps the
    // entries of earlier installs as well as the new one.
    EXPECT_EQ(Uninstall().result, UninstallResult::kRemoved);
    EXPECT_EQ(world.TreeBelow(kInstallDir), UsersTree());
    EXPECT_EQ(world.files.FileBytes(kPerUserConfig), perUserBefore);
}

// A list beside a copied uninstaller must not steer it outside the install folder.
TEST_F(UninstallTest, ListLinesThatLeaveTheInstallFolderAreNotFollowed) {
    Install();
    // A system file and a sibling program folder, as targets the list lines below try to reach.
    world.files.PutFile(u"C:\\Windows\\explorer.exe", "system");
    world.files.CreateFolder(u"C:\\Program Files\\Other");
    // A parent step, a drive path, a rooted path, a climb out through a subfolder, a sibling
    // folder and a network path.
    for (const char* line :
         {"..\\..\\Windows\\explorer.exe", "C:\\Windows\\explorer.exe", "\\Windows\\explorer.exe",
          "Skin\\..\\..\\..\\Windows\\explorer.exe", "..\\Other\\", "\\\\server\\share\\x"}) {
        SCOPED_TRACE(line);
        // Each bad line is dropped, while the good line before it is kept.
        const InstalledList parsed =
            ParseInstalledList(Bytes(std::string("Tonedeck.exe\r\n") + line + "\r\n"));
        EXPECT_EQ(parsed.files, std::vector<std::u16string>{u"Tonedeck.exe"});
        EXPECT_TRUE(parsed.folders.empty());
    }
    // The same kind of lines, this time in the installed list itself.
    world.files.PutFile(InInstall(u"Installed.lst"),
                        "Tonedeck.exe\r\n..\\..\\Windows\\explorer.exe\r\n..\\Other\\\r\n");

    Uninstall();

    EXPECT_TRUE(world.files.FileExists(u"C:\\Windows\\explorer.exe"));
    EXPECT_TRUE(world.files.DirectoryExists(u"C:\\Program Files\\Other"));
    // The valid entry is still removed beside the refused ones.
    EXPECT_FALSE(world.files.FileExists(InInstall(u"Tonedeck.exe")));
}

// The list is never seen half written: wherever the power goes during a save, the old list
// or the new one is read back whole.
TEST(InstalledListSave, APowerCutAtAnyStepLeavesTheOldListOrTheNewOne) {
    const std::u16string folder = kInstallDir;
    // An InstalledList is built as {files, folders}.
    const InstalledList old{{u"Tonedeck.exe"}, {u"Skin"}};
    const InstalledList next{{u"Skin\\Blue\\New.png", u"Tonedeck.exe"}, {u"Skin", u"Skin\\Blue"}};
    // Each run starts from a file system that holds only the old list.
    const auto prepare = [&](SimFileSystem& files) {
        files.PutFile(folder + kInstalledListFileName, FormatInstalledList(old));
    };
    std::size_t steps = 0;
    {
        SimFileSystem files;
        prepare(files);
        const std::size_t before = files.StepsTaken();
        ASSERT_TRUE(SaveInstalledList(files, folder, next));
        steps = files.StepsTaken() - before;
    }
    ASSERT_GE(steps, 2u) << "written beside the list, then swapped in";
    // Steps are counted from 1, so each cut falls on a different step of the save, the last step
    // included.
    for (std::size_t cut = 1; cut <= steps; ++cut) {
        SCOPED_TRACE("power cut at step " + std::to_string(cut));
        SimFileSystem files;
        prepare(files);
        files.CutPowerAtStep(cut);
        EXPECT_THROW(SaveInstalledList(files, folder, next), SimPowerCut);
        // Faults are cleared so that the read-back works on what the cut left behind.
        files.ClearFaults();

        const auto read = ReadInstalledList(files, folder);
        ASSERT_TRUE(read);
        // Both files and folders must match, so a mix of old and new lines fails.
        const bool isOld = read->files == old.files && read->folders == old.folders;
        const bool isNew = read->files == next.files && read->folders == next.folders;
        EXPECT_TRUE(isOld || isNew);
    }
}

TEST(InstalledListSave, AListThatCannotBeWrittenLeavesTheOldOne) {
    const std::u16string folder = kInstallDir;
    SimFileSystem files;
    files.PutFile(folder + kInstalledListFileName, "Tonedeck.exe\r\n");
    // A read-only install folder makes the save fail before anything is swapped in.
    files.MakeReadOnly(u"C:\\Program Files\\Tonedeck");

    // The failure is reported as false, not thrown.
    EXPECT_FALSE(SaveInstalledList(files, folder, InstalledList{{u"Other.exe"}, {}}));

    const auto read = ReadInstalledList(files, folder);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->files, std::vector<std::u16string>{u"Tonedeck.exe"});
}

// A configuration beside a copied uninstaller must not steer it outside its own folder.
TEST_F(UninstallTest, InstallFolderNamesThatLeaveProgramFilesAreRefused) {
    world.files.PutFile(u"C:\\Windows\\explorer.exe", "system");
    world.files.PutFile(u"C:\\Program Files\\Other\\Other.exe", "other");
    // Empty and "." would name Program Files itself; the others climb out, are absolute or rooted,
    // or pass through the folder to a sibling.
    for (const char* name :
         {"", "..\\Windows", "C:\\Windows", "\\Windows", "Tonedeck\\..\\Other", "."}) {
        SCOPED_TRACE(name);
        // Every name in this configuration points at a file that exists in a forbidden place: the
        // program name at explorer, the uninstaller name at Other, and the skin folder one level
        // up.
        world.files.PutFile(u"D:\\Copy\\AudioConfig.cfg",
                            std::string("[Install]\r\nInstallFolderName=") + name +
                                "\r\nAPPFileName=explorer\r\n"
                                "[Uninstall]\r\nUninstallFileName=Other\r\n"
                                "[Skin]\r\nSkinFolderName=..\r\n");
        // Each name is refused as no installation, before anything is removed.
        EXPECT_EQ(Uninstall(u"D:\\Copy\\Uninstall.exe").result, UninstallResult::kNotInstalled);
        EXPECT_TRUE(world.files.FileExists(u"C:\\Windows\\explorer.exe"));
        EXPECT_TRUE(world.files.FileExists(u"C:\\Program Files\\Other\\Other.exe"));
    }
}

}  // namespace
}  // namespace tonedeck::setup_test

namespace tonedeck::setup_test {
namespace {

// An earlier installer took InstallFolderName as it stood: "..\ProgramData\Tonedeck" put the
// program in a folder outside Program Files and a Run value with the name in it.
struct EarlierInstall {
    // The name as the earlier installer's configuration held it.
    const char* installFolderName;
    const char16_t* folder;  // where Windows put the files, with a final backslash
};

void PlaceEarlierInstall(SetupWorld& world, const EarlierInstall& earlier) {
    const std::u16string folder = earlier.folder;
    // The folder is created without its final backslash.
    world.files.CreateFolder(folder.substr(0, folder.size() - 1));
    world.files.PutFile(folder + u"AudioConfig.cfg",
                        std::string("[Install]\r\nInstallFolderName=") + earlier.installFolderName +
                            "\r\nAPPFileName=Tonedeck\r\n"
                            "[Uninstall]\r\nUninstallFileName=Uninstall\r\n");
    world.files.PutFile(folder + u"Tonedeck.exe", "app");
    world.files.PutFile(folder + u"Uninstall.exe", "uninstaller");
    // The list names only these three files, so the uninstall can empty the folder completely.
    world.files.PutFile(folder + u"Installed.lst",
                        "AudioConfig.cfg\r\nTonedeck.exe\r\nUninstall.exe\r\n");
    // Created rather than opened, because a fresh world has no earlier install and so may have no
    // Run key.
    const RegistryKey run =
        world.registry.CreateKey(RegistryRoot::kLocalMachine, kRunKeyPath, kKeyAllAccess, u"");
    // The value joins Program Files and the raw name. For example, "..\ProgramData\Tonedeck" gives
    // "C:\Program Files\..\ProgramData\Tonedeck\Tonedeck.exe" -start, which resolves to the folder
    // the files are in.
    world.registry.SetValue(
        run, u"Tonedeck", RegistryType::kSz,
        RegistryStringBytes(u"\"C:\\Program Files\\" + Utf8ToU16(earlier.installFolderName) +
                            u"\\Tonedeck.exe\" -start"));
    world.registry.CloseKey(run);
}

TEST_F(UninstallTest, WhatAnInstallerWroteWithAnyFolderNameGoesFromWhereItLeadThere) {
    // Windows drops a trailing dot from a folder name, and it takes "/" as a separator, so the
    // last two names land in Program Files\Tonedeck.
    const EarlierInstall cases[] = {
        {"..\\ProgramData\\Tonedeck", u"C:\\ProgramData\\Tonedeck\\"},
        {"Tonedeck.", u"C:\\Program Files\\Tonedeck\\"},
        {"./Tonedeck", u"C:\\Program Files\\Tonedeck\\"},
    };
    for (const EarlierInstall& earlier : cases) {
        SCOPED_TRACE(earlier.installFolderName);
        // A separate world per case, because no normal install may be present.
        SetupWorld fresh;
        SimFileRemoval freshRemoval{fresh.files};
        PlaceEarlierInstall(fresh, earlier);

        // Run from the earlier folder, where the configuration and the list lie.
        const UninstallOutcome outcome =
            UninstallIn(fresh, freshRemoval, std::u16string(earlier.folder) + u"Uninstall.exe");

        EXPECT_EQ(outcome.result, UninstallResult::kRemoved);
        // The Run value resolves to this installation, so it goes as well.
        EXPECT_FALSE(fresh.MachineText(kRunKeyPath, u"Tonedeck").has_value());
        EXPECT_FALSE(fresh.files.DirectoryExists(earlier.folder));
    }
}

// The same name beside an uninstaller somewhere else does not lead there: nothing is touched.
TEST_F(UninstallTest, AFolderNameThatLeadsElsewhereThanTheUninstallerTouchesNothing) {
    // A system file with the same name as the panel, in the folder the name leads to.
    world.files.PutFile(u"C:\\Windows\\System32\\Tonedeck.exe", "system");
    // The folder name leads to System32, while the uninstaller sits in a folder of its own.
    PlaceEarlierInstall(world, {"..\\Windows\\System32", u"C:\\Users\\Public\\Tonedeck\\"});

    EXPECT_EQ(Uninstall(u"C:\\Users\\Public\\Tonedeck\\Uninstall.exe").result,
              UninstallResult::kNotInstalled);

    // The Run value, the system file and the copy beside the uninstaller all survive.
    EXPECT_TRUE(world.MachineText(kRunKeyPath, u"Tonedeck").has_value());
    EXPECT_TRUE(world.files.FileExists(u"C:\\Windows\\System32\\Tonedeck.exe"));
    EXPECT_TRUE(world.files.FileExists(u"C:\\Users\\Public\\Tonedeck\\Tonedeck.exe"));
}

}  // namespace
}  // namespace tonedeck::setup_test
