// The uninstaller's boxes in the language the installation was made in: the install folder's
// configuration names it, and only a plain name of a language folder there is taken.

#include "setup/uninstall_texts.h"

#include <gtest/gtest.h>

#include "common/text.h"
#include "platform/sim/emulated_profile_store.h"
#include "platform/sim/sim_file_system.h"

namespace tonedeck {
namespace {

// The uninstaller's path. Its folder, kInstall, is where the configuration and language folders
// are looked up.
constexpr char16_t kUninstaller[] = u"C:\\Program Files\\Tonedeck\\TonedeckUninstall.exe";
constexpr char16_t kInstall[] = u"C:\\Program Files\\Tonedeck\\";

class UninstallTextsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        files.PutFile(std::u16string(kInstall) + u"Language\\Deutsch\\Language.ini",
                      "[Uninstall]\r\nQuestion={name} entfernen?\r\n"
                      "Removed={name} wurde entfernt.\r\n");
        // The English file has no [Uninstall] section, so the English texts expected below cannot
        // come from it.
        files.PutFile(std::u16string(kInstall) + u"Language\\English\\Language.ini", "[Setup]\r\n");
        // A language folder beside the installation, which the name must not reach.
        files.PutFile(u"C:\\Program Files\\Evil\\Language.ini",
                      "[Uninstall]\r\nRemoved=planted\r\n");
    }

    // The installation's AudioConfig.cfg, whose DefaultLanguage names the language folder to use.
    void Configure(const std::string& language) {
        files.PutFile(
            std::u16string(kInstall) + u"AudioConfig.cfg",
            "[Language]\r\nLanguageFolderName=Language\r\nDefaultLanguage=" + language + "\r\n");
    }

    SimFileSystem files;
    EmulatedProfileStore profiles{files};
};

TEST_F(UninstallTextsTest, TheInstalledLanguageSpeaksAndEnglishFillsItsGaps) {
    Configure("Deutsch");
    const UninstallTexts texts = LoadUninstallTexts(files, profiles, kUninstaller);

    // {name} is replaced by the product name, and the English sentence about kept profiles is
    // added after the Deutsch question.
    EXPECT_EQ(UninstallQuestion(texts, u"Tonedeck"),
              u"Tonedeck entfernen?\n\nYour own sound profiles and settings stay.");
    EXPECT_EQ(UninstallResultText(texts, UninstallResult::kRemoved, u"Tonedeck"),
              u"Tonedeck wurde entfernt.");
    // The Deutsch file has no text for removal at reboot, so that one result comes in English.
    EXPECT_EQ(UninstallResultText(texts, UninstallResult::kRemovedAtReboot, u"Tonedeck"),
              u"Tonedeck was removed. Some files are still in use; they go when Windows "
              u"restarts.");
}

TEST_F(UninstallTextsTest, ANameThatIsNoPlainLanguageFolderOfTheInstallationReadsAsEnglish) {
    // Each name is refused: paths that climb out, an absolute path, a folder that does not exist,
    // an empty name, and a path that returns to Deutsch but is not a plain name.
    for (const char* name : {"..\\..\\Evil", "../../Evil", "C:\\Program Files\\Evil", "Klingon", "",
                             "Deutsch\\..\\Deutsch"}) {
        SCOPED_TRACE(name);
        Configure(name);
        // InstalledLanguage falls back to English itself, not only the loaded texts.
        EXPECT_EQ(InstalledLanguage(files, profiles, kUninstaller), u"English");
        const UninstallTexts texts = LoadUninstallTexts(files, profiles, kUninstaller);
        EXPECT_EQ(UninstallResultText(texts, UninstallResult::kRemoved, u"Tonedeck"),
                  u"Tonedeck was removed from this computer.");
    }
}

TEST_F(UninstallTextsTest, WithoutAConfigurationTheBoxesAreEnglish) {
    // No AudioConfig.cfg was written, so no language is named and every box is English.
    const UninstallTexts texts = LoadUninstallTexts(files, profiles, kUninstaller);
    EXPECT_EQ(UninstallResultText(texts, UninstallResult::kNotInstalled, u"Tonedeck"),
              u"No installation was found beside this program; nothing was removed.");
}

}  // namespace
}  // namespace tonedeck
