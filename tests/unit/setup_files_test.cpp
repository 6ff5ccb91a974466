// Payload writing, tree copies and the registry pieces of the installer.

#include <gtest/gtest.h>

#include "setup/payload_files.h"
#include "setup/registration.h"
#include "setup/update_package.h"
#include "tests/unit/setup_world.h"

namespace tonedeck::setup_test {
namespace {

TEST(SetupFiles, CopyFolderTreeDestinationFollowsTheLastNames) {
    struct Case {
        const char* name;
        std::u16string source;
        std::u16string target;
        int result;
        std::u16string copied;  // where Skin\a.txt arrives; empty: nowhere
    };
    const Case cases[] = {
        {"names differ", u"D:\\Setup\\Skin\\", u"C:\\App\\", 1, u"C:\\App\\Skin\\a.txt"},
        {"target without final backslash", u"D:\\Setup\\Skin\\", u"C:\\App", 1,
         u"C:\\App\\Skin\\a.txt"},
        {"same last name", u"D:\\Setup\\Skin\\", u"C:\\Skin\\", 1, u"C:\\Skin\\a.txt"},
        {"source without a usable backslash", u"Skin\\", u"C:\\App\\", 0, u""},
        {"target without a backslash", u"D:\\Setup\\Skin\\", u"App", 0, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh world per case. Both C:\App and C:\Skin exist, and a relative Skin\a.txt is
        // present too, so the failing relative-source case cannot fail merely because its source
        // is missing.
        SetupWorld w;
        w.files.PutFile(u"D:\\Setup\\Skin\\a.txt", "a");
        w.files.CreateFolder(u"C:\\App");
        w.files.CreateFolder(u"C:\\Skin");
        w.files.PutFile(u"Skin\\a.txt", "a");
        EXPECT_EQ(CopyFolderTree(w.files, w.fileOps, w.system, c.source, c.target), c.result);
        if (!c.copied.empty()) {
            EXPECT_EQ(w.FileText(c.copied), "a");
        }
        // Both failing cases must stop before any folder is made, which the empty trace proves.
        if (c.result == 0) {
            EXPECT_TRUE(w.system.traceLines.empty());
        }
    }
}

// Only Skin\Blue\b.png is placed in the source, but the expected trace shows each folder below the
// top one created twice, with the second attempt followed by a FAIL line.
TEST(SetupFiles, CopyFolderTreeTracesEveryFolderAndFailsOnExistingOnes) {
    SetupWorld w;
    w.files.PutFile(u"D:\\Setup\\Skin\\Blue\\b.png", "b");
    w.files.CreateFolder(u"C:\\App");
    // The copy still returns 1 despite the two FAIL lines, so a folder creation that fails does
    // not fail the copy.
    ASSERT_EQ(CopyFolderTree(w.files, w.fileOps, w.system, u"D:\\Setup\\Skin\\", u"C:\\App\\"), 1);
    EXPECT_EQ(w.system.traceLines, (std::vector<std::u16string>{
                                       u"##### Create Directory = C:\\App\\Skin\n",
                                       u"##### Create Directory = C:\\App\\Skin\\Blue\n",
                                       u"##### Create Directory = C:\\App\\Skin\\Blue\n",
                                       u"***** Create Directory FAIL! *****\n",
                                       u"##### Create Directory = C:\\App\\Skin\\Blue\\Pictures\n",
                                       u"##### Create Directory = C:\\App\\Skin\\Blue\\Pictures\n",
                                       u"***** Create Directory FAIL! *****\n",
                                   }));
    // The file arrives, and its destination went through the file operations' path normalization.
    EXPECT_EQ(w.FileText(u"C:\\App\\Skin\\Blue\\b.png"), "b");
    EXPECT_NE(std::find(w.fileOps.normalized.begin(), w.fileOps.normalized.end(),
                        u"C:\\App\\Skin\\Blue\\b.png"),
              w.fileOps.normalized.end());
}

TEST(SetupFiles, PathsBeyondTheOldBufferSizeAreCopiedWhole) {
    SetupWorld w;
    const std::u16string deep(200, u'd');
    w.files.PutFile(u"D:\\Setup\\Skin\\" + deep + u"\\" + deep + u"\\x.bin", "x");
    w.files.CreateFolder(u"C:\\App");
    // The return value is dropped because only the file's arrival, with its full name, is checked
    // here.
    static_cast<void>(
        CopyFolderTree(w.files, w.fileOps, w.system, u"D:\\Setup\\Skin\\", u"C:\\App\\"));
    EXPECT_EQ(w.FileText(u"C:\\App\\Skin\\" + deep + u"\\" + deep + u"\\x.bin"), "x");
}

// FindFirstPlainFile looks only directly in the folder: a subfolder and a name starting with a dot
// do not count, and the name is written only when the result is 1.
TEST(SetupFiles, FindFirstPlainFileSkipsFoldersAndDotNames) {
    SetupWorld w;
    std::u16string name = u"untouched";
    w.files.PutFile(u"C:\\M\\Sub\\inner.pdf", "x");
    w.files.PutFile(u"C:\\M\\.hidden", "x");
    EXPECT_EQ(FindFirstPlainFile(w.files, u"C:\\M\\", name), 0);
    EXPECT_EQ(name, u"untouched");
    w.files.PutFile(u"C:\\M\\Guide.pdf", "x");
    EXPECT_EQ(FindFirstPlainFile(w.files, u"C:\\M\\", name), 1);
    EXPECT_EQ(name, u"Guide.pdf");
    // A folder that does not exist gives 0 rather than an error.
    EXPECT_EQ(FindFirstPlainFile(w.files, u"C:\\Missing\\", name), 0);
}

// With Manual.pdf removed, the English manual folder holds only an Images subfolder; the step
// still reports kStepDone, but it copies no folder and saves no shortcut.
TEST(SetupFiles, ManualFolderWithoutPlainFileIsNotCopied) {
    SetupWorld w;
    w.files.RemoveFile(u"D:\\Setup\\Manual\\English\\Manual.pdf");
    w.files.PutFile(u"D:\\Setup\\Manual\\English\\Images\\p1.png", "x");
    auto form = w.ShowFormInEnglish();
    EXPECT_EQ(form->Copy_UserManual(), kStepDone);
    EXPECT_FALSE(w.files.DirectoryExists(u"C:\\Program Files\\Tonedeck\\Manual"));
    EXPECT_EQ(w.shell.linksSaved, 0);
}

TEST(SetupFiles, AnInstallFolderThatCannotBeMadeFailsStepThree) {
    SetupWorld w;
    // Program Files cannot be written, so the install folder cannot be made under it, and step
    // three reports kAppNotWritten.
    w.files.MakeReadOnly(u"C:\\Program Files");
    auto form = w.MakeForm();
    EXPECT_EQ(form->Install_Application(), kAppNotWritten);
}

// An APP payload stored with no bytes is treated like an id that does not exist, and
// Install_Application then reports kAppPayloadMissing.
TEST(SetupFiles, EmptyPayloadCountsAsMissing) {
    SetupWorld w;
    w.payloads.Put(u"APP", 107, {});
    EXPECT_FALSE(LockPayload(w.payloads, u"APP", 107).has_value());
    EXPECT_FALSE(LockPayload(w.payloads, u"APP", 999).has_value());
    // Type names compare without regard to case.
    EXPECT_TRUE(LockPayload(w.payloads, u"WindowPatch", 110).has_value());
    auto form = w.MakeForm();
    EXPECT_EQ(form->Install_Application(), kAppPayloadMissing);
}

// A subkey under the packages key counts only if its name starts, letter case included, with the
// package prefix followed directly by a tilde, and only if it is found in the native 64-bit view.
TEST(SetupRegistry, UpdatePackagePrefixIsCaseSensitiveAndReadInTheSixtyFourBitView) {
    struct Case {
        const char* name;
        std::u16string subkey;
        SimRegistryView view;
        bool installed;
    };
    const Case cases[] = {
        {"exact prefix", u"Package_for_KB3033929~31bf3856ad364e35~amd64~~6.1.1.1",
         SimRegistryView::kNative, true},
        {"letter case differs", u"package_for_kb3033929~31bf3856ad364e35~amd64~~6.1.1.1",
         SimRegistryView::kNative, false},
        {"no tilde", u"Package_for_KB30339290", SimRegistryView::kNative, false},
        {"other update", u"Package_for_KB2533623~31bf", SimRegistryView::kNative, false},
        {"only in the 32-bit view", u"Package_for_KB3033929~31bf", SimRegistryView::kWow32, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimRegistry registry;
        registry.windows64 = true;
        // The parent key is always placed in the native view, while the subkey goes into the
        // case's view; with windows64 set the two views are separate, so the last case has no
        // matching child in the native view.
        registry.PutKey(RegistryRoot::kLocalMachine, SimRegistryView::kNative, kPackagesKey);
        registry.PutKey(RegistryRoot::kLocalMachine, c.view,
                        std::u16string(kPackagesKey) + u"\\" + c.subkey);
        EXPECT_EQ(IsUpdatePackageInstalled(registry, kUpdateName), c.installed);
        // Every key the check opens must be closed again, whichever way it answers.
        EXPECT_EQ(registry.OpenKeyCount(), 0u);
    }
    // With no packages key at all, the answer is simply false.
    SimRegistry empty;
    EXPECT_FALSE(IsUpdatePackageInstalled(empty, kUpdateName));
}

TEST(SetupRegistry, ExportedGroupListsPatternAndCodeByPosition) {
    SetupWorld w;
    const std::string a = "USB\\VID_0C76&PID_16XX&REV_0100&MI_03";
    const std::string b = "USB\\VID_0C76&PID_17XX&REV_0100&MI_03";
    // The file lists k2 (b) before k1 (a), and each entry is a pattern, a comma and its
    // MakeEntryCode code.
    w.files.PutFile(u"C:\\g.cfg", "[USB_VID_PID]\r\nk2=" + b + "," + MakeEntryCode(b) +
                                      "\r\nk1=" + a + "," + MakeEntryCode(a) + "\r\n");
    CDeviceIdMgr group(w.files);
    ASSERT_EQ(group.LoadGroup(u"C:\\g.cfg", kUsbGroupSection), kGroupLoaded);
    w.registry.PutValue(RegistryRoot::kLocalMachine, SimRegistryView::kNative,
                        u"SOFTWARE\\HVN USB DeviceId Group", u"3", RegistryType::kSz,
                        RegistryStringBytes(u"stale"));
    EXPECT_EQ(ExportDeviceIdGroup(w.registry, group, kUsbGroupName), 0);
    const std::u16string key = u"SOFTWARE\\HVN USB DeviceId Group";
    // Value 1 holds a, even though b comes first in the file, so the numbering does not follow the
    // order of the file's lines.
    EXPECT_EQ(w.MachineText(key, u"1"), U(a + "," + MakeEntryCode(a)));
    EXPECT_EQ(w.MachineText(key, u"2"), U(b + "," + MakeEntryCode(b)));
    EXPECT_EQ(w.MachineText(key, u"3"), u"stale");  // an earlier, longer group is not cleaned
    const auto raw =
        w.registry.Value(RegistryRoot::kLocalMachine, SimRegistryView::kNative, key, u"1");
    // REG_SZ data is UTF-16 with a terminating null: a's 36 characters, the comma, the code and
    // the null, two bytes each.
    EXPECT_EQ(raw->data.size(), (a.size() + 1 + MakeEntryCode(a).size() + 1) * 2);

    // With the HID key denied, the export still returns 0.
    w.registry.DenyKey(u"SOFTWARE\\HVN HID DeviceId Group");
    EXPECT_EQ(ExportDeviceIdGroup(w.registry, group, kHidGroupName), 0);
}

// SetRunAtLogon returns 0 on success and 1 on failure, while WriteUninstallEntry returns true on
// success; only a key that cannot be created makes either one fail.
TEST(SetupRegistry, RunValueAndUninstallEntryFailOnlyWhenTheKeyCannotBeMade) {
    SimRegistry registry;
    EXPECT_EQ(SetRunAtLogon(registry, u"Tonedeck", u"\"C:\\x.exe\" -start"), 0);
    registry.DenyKey(kRunKey);
    EXPECT_EQ(SetRunAtLogon(registry, u"Tonedeck", u"x"), 1);
    EXPECT_TRUE(WriteUninstallEntry(registry, UninstallData{}));
    registry.DenyKey(kUninstallKey);
    EXPECT_FALSE(WriteUninstallEntry(registry, UninstallData{}));
}

TEST(SetupRegistry, ShortcutsWithoutFolderNameLandInTheProgramsFolder) {
    SetupWorld w;
    // With an empty folder name, the link goes straight into kPrograms, named by the third
    // argument plus .lnk.
    CreateShortcut(w.shell, w.files, w.system, u"", u"C:\\x.exe", u"X");
    EXPECT_EQ(w.shell.LinkTarget(std::u16string(kPrograms) + u"\\X.lnk"), u"C:\\x.exe");
}

}  // namespace
}  // namespace tonedeck::setup_test
