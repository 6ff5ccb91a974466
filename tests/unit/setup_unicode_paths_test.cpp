// Setup folders, install folders, user profiles and language folders named in letters no 8-bit
// code page holds at once: the wizard lists and loads the languages, the installer places
// everything, the uninstaller takes it away again.

#include <gtest/gtest.h>

#include "platform/sim/sim_file_removal.h"
#include "setup/installed_list.h"
#include "setup/uninstall.h"
#include "tests/unit/setup_world.h"

namespace tonedeck::setup_test {
namespace {

// As the shipped files are saved: UTF-16LE with a byte-order mark.
std::vector<uint8_t> Utf16File(const std::u16string& text) {
    // Writes FF FE first, then each UTF-16 code unit low byte first. For example, Ł (0x0141)
    // becomes 41 01.
    std::vector<uint8_t> bytes{0xFF, 0xFE};
    for (const char16_t c : text) {
        bytes.push_back(static_cast<uint8_t>(c & 0xFF));
        bytes.push_back(static_cast<uint8_t>(c >> 8));
    }
    return bytes;
}

// An ASSERT in a void helper returns from the helper only, so the calling test goes on with the
// text unchanged. Only the first occurrence of from is replaced.
void Replace(std::u16string& text, const std::u16string& from, const std::u16string& to) {
    const auto at = text.find(from);
    ASSERT_NE(at, std::u16string::npos) << U16ToUtf8(from);
    text.replace(at, from.size(), to);
}

struct Place {
    const char* name;
    std::u16string setupDir;
    std::u16string installFolderName;
    std::u16string userProfile;
};

TEST(SetupUnicodePaths, LanguagesAreListedAndLoadedAndEverythingIsPlacedAndRemoved) {
    // The three places are a non-ASCII setup folder alone, a non-ASCII install folder alone, and
    // both together with a non-ASCII user profile.
    const Place places[] = {
        {"setup folder in a user's downloads", u"C:\\Users\\Дмитрий\\Downloads\\Łódź 李明\\",
         u"Tonedeck", u"C:\\Users\\user"},
        {"install folder", kSetupDir, u"Łódź 李明", u"C:\\Users\\user"},
        {"all three", u"C:\\Users\\Дмитрий\\Downloads\\Łódź 李明\\", u"Звук 李明",
         u"C:\\Users\\Дмитрий"},
    };
    for (const Place& place : places) {
        SCOPED_TRACE(place.name);
        SetupWorld world(place.setupDir);
        // APPDATA points into the chosen profile, which holds only desktop.ini, so any file the
        // installer put there would show in TreeBelow.
        const std::u16string appData = place.userProfile + u"\\AppData\\Roaming";
        world.files.PutFile(appData + u"\\desktop.ini", "");
        world.system.environment[u"APPDATA"] = appData;

        // The package's configuration is read, edited, and written back as UTF-16LE with a
        // byte-order mark.
        std::u16string config = U(world.FileText(place.setupDir + u"AudioConfig.cfg"));
        Replace(config, u"InstallFolderName=Tonedeck",
                u"InstallFolderName=" + place.installFolderName);
        // Adds three display names after English; their folders receive Language.ini files below.
        Replace(
            config, u"English=English\r\n",
            u"English=English\r\nРусский=Русский\r\n中文=中文（简体）\r\nPolski=Język polski\r\n");
        world.files.PutFile(place.setupDir + u"AudioConfig.cfg", Utf16File(config));
        for (const auto& [folder, title] :
             {std::pair<std::u16string, std::u16string>{u"Русский", u"Установка"},
              {u"中文", u"安装程序"},
              {u"Polski", u"Instalacja – Łódź"}}) {
            world.files.PutFile(place.setupDir + u"Language\\" + folder + u"\\Language.ini",
                                Utf16File(u"[Setup]\r\nLabelTitle=" + title + u"\r\n"));
        }

        auto form = world.ShowForm();
        // The combo lists display names in the same order as the folder list, so Polski comes
        // before Русский and Русский before 中文.
        EXPECT_EQ(world.view.languageItems,
                  (std::vector<std::u16string>{u"Deutsch (DE)", u"English", u"Język polski",
                                               u"Русский", u"中文（简体）"}));
        const std::vector<std::u16string> folders{u"Deutsch", u"English", u"Polski", u"Русский",
                                                  u"中文"};
        ASSERT_EQ(form->languageFolders(), folders);
        // Index 2 is Polski and index 4 is 中文. Each title is that folder's LabelTitle with the
        // version appended.
        form->ComboBoxChange(2);
        EXPECT_EQ(world.view.title, u"Instalacja – Łódź (V1.0.0.0)");
        form->ComboBoxChange(4);
        EXPECT_EQ(world.view.title, u"安装程序 (V1.0.0.0)");

        world.RunInstall(*form);
        // The last language chosen is the one recorded.
        EXPECT_EQ(form->ReadDefaultLanguage(), u"中文");
        ASSERT_EQ(form->InstallSucceeded(), 1);
        const std::u16string install = u"C:\\Program Files\\" + place.installFolderName + u"\\";
        EXPECT_EQ(form->config().InstallFolderPath, install);
        EXPECT_EQ(world.FileText(install + u"Tonedeck.exe"), "APP107-v1");
        for (const std::u16string& folder : folders) {
            // Each Language.ini is copied byte for byte, byte-order mark included.
            EXPECT_EQ(
                world.files.FileBytes(install + u"Language\\" + folder + u"\\Language.ini"),
                world.files.FileBytes(place.setupDir + u"Language\\" + folder + u"\\Language.ini"))
                << U16ToUtf8(folder);
        }
        const auto list = ReadInstalledList(world.files, install);
        ASSERT_TRUE(list);
        // The installed list holds paths relative to the install folder, with the non-ASCII folder
        // name intact.
        EXPECT_NE(
            std::find(list->files.begin(), list->files.end(), u"Language\\中文\\Language.ini"),
            list->files.end());
        // The installation's language, in its own folder; the user's profile is not touched.
        EXPECT_EQ(world.TreeBelow(appData + u"\\"), std::set<std::u16string>{u"desktop.ini"});

        SimFileRemoval removal{world.files};
        const UninstallPorts ports{world.files,     removal,        world.profiles,
                                   world.system,    world.registry, world.services,
                                   world.processes, world.shell,    world.clock};
        // The uninstall must report kRemoved and take away the whole install folder.
        EXPECT_EQ(RunUninstall(ports, install + u"Uninstall.exe", false, {}).result,
                  UninstallResult::kRemoved);
        EXPECT_FALSE(world.files.DirectoryExists(install));
    }
}

}  // namespace
}  // namespace tonedeck::setup_test
