/*
 * Checks the package's configured names before anything is installed and returns the text of the
 * first refusal, or nullopt when all pass. Nine names must each be plain, and the shortcut folder
 * may be empty but must otherwise be plain too. Then the default language and skin read from the
 * package's configuration file must be plain and must name an existing folder under the package's
 * language or skin folder. The checks run in this order, so a refusal reports only the first
 * failing key.
 */
#include "setup/config_names.h"

#include "common/plain_name.h"
#include "common/profile_io.h"

namespace tonedeck {

namespace {

std::u16string Refusal(std::u16string_view key, const std::u16string& value,
                       const std::u16string& why) {
    return u"The package's " + std::u16string(kAudioConfigFileName) + u" gives " +
           std::u16string(key) + u"=" + value + u", " + why + u" Nothing was installed.";
}

constexpr char16_t kNotPlain[] =
    u"which is not a plain name (no \\ or /, drive, \"..\", trailing dot or space, or device "
    u"name).";

}  // namespace

std::optional<std::u16string> RefusedConfigName(const AudioConfig& config, ProfileStore& profiles,
                                                FileSystem& files) {
    struct Name {
        const char16_t* key;
        // A reference to the config's own string, so the table holds no copies and is valid only
        // while `config` lives.
        const std::u16string& value;
    };
    const Name names[] = {
        {u"InstallFolderName", config.InstallFolderName},
        {u"APPFileName", config.APPFileName},
        {u"UninstallFileName", config.UninstallFileName},
        {u"InstallIconFileName", config.InstallIconFileName},
        {u"LanguageFolderName", config.LanguageFolderName},
        {u"SkinFolderName", config.SkinFolderName},
        {u"AppShortcutName", config.AppShortcutName},
        {u"UninstallShortcutName", config.UninstallShortcutName},
        {u"UserManualShortcutName", config.UserManualShortcutName},
    };
    for (const Name& name : names) {
        if (!IsPlainName(name.value)) return Refusal(name.key, name.value, kNotPlain);
    }
    // Without a folder of their own the shortcuts go straight into the Start menu's programs.
    if (!config.ShortcutFolderName.empty() && !IsPlainName(config.ShortcutFolderName)) {
        return Refusal(u"ShortcutFolderName", config.ShortcutFolderName, kNotPlain);
    }

    // The control panel starts with these; they must be ones the package installs.
    struct Choice {
        const char16_t* section;
        const char16_t* key;
        const std::u16string& root;
    };
    const Choice choices[] = {
        {u"Language", u"DefaultLanguage", config.LanguageFolderName},
        {u"Skin", u"DefaultSkin", config.SkinFolderName},
    };
    const std::u16string file = config.AppDir + kAudioConfigFileName;
    for (const Choice& choice : choices) {
        std::u16string value;
        // Only a read whose result is 0 is checked; any other result skips that choice without
        // refusing it.
        if (ReadProfileString(profiles, file, choice.section, choice.key, value) != 0) continue;
        if (!IsPlainName(value)) return Refusal(choice.key, value, kNotPlain);
        // The folder is AppDir, the root folder name, a backslash and the value: root "Skins" with
        // value "Dark" gives AppDir + "Skins\Dark".
        if (!files.DirectoryExists(config.AppDir + choice.root + u"\\" + value)) {
            return Refusal(choice.key, value,
                           u"which is no folder of the package's " + choice.root + u" folder.");
        }
    }
    return std::nullopt;
}

}  // namespace tonedeck
