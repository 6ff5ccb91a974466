/*
 * Chooses the uninstaller's language and loads its texts from the configuration that sits beside
 * the installed uninstaller. The languages folder name and the default language are read from that
 * configuration. They become parts of a path only when each is one plain name and the resulting
 * Language.ini exists; otherwise the fallback language is used. LoadUninstallTexts reads that file
 * into UninstallTexts. The question and result texts fill the program's name into those texts.
 */
#include "setup/uninstall_texts.h"

#include "common/audio_config.h"
#include "common/plain_name.h"

namespace tonedeck {

namespace {

// The longest name read from the configuration for either value.
constexpr uint32_t kNameChars = 256;

std::u16string LanguageFile(const std::u16string& installFolder, const std::u16string& languages,
                            const std::u16string& language) {
    // For example, install folder "C:\P\", languages "Language" and language "English" give
    // "C:\P\Language\English\Language.ini".
    return installFolder + languages + u"\\" + language + u"\\Language.ini";
}

std::u16string LanguagesFolderName(ProfileStore& profiles, const std::u16string& config) {
    // "Language" is the value when the key is absent.
    return profiles.GetString(config, u"Language", u"LanguageFolderName", u"Language", kNameChars);
}

}  // namespace

std::u16string InstalledLanguage(FileSystem& files, ProfileStore& profiles,
                                 const std::u16string& uninstallerPath) {
    const std::u16string folder = SplitProgramPath(uninstallerPath).second;
    const std::u16string config = folder + kAudioConfigFileName;
    const std::u16string languages = LanguagesFolderName(profiles, config);
    const std::u16string language =
        profiles.GetString(config, u"Language", u"DefaultLanguage", kFallbackLanguage, kNameChars);
    // Names from the file become a path only when each is one plain name.
    if (!IsPlainName(languages) || !IsPlainName(language) ||
        !files.FileExists(LanguageFile(folder, languages, language))) {
        // The fallback is returned without checking that its own file exists.
        return kFallbackLanguage;
    }
    return language;
}

UninstallTexts LoadUninstallTexts(FileSystem& files, ProfileStore& profiles,
                                  const std::u16string& uninstallerPath) {
    UninstallTexts texts;
    const std::u16string language = InstalledLanguage(files, profiles, uninstallerPath);
    const std::u16string folder = SplitProgramPath(uninstallerPath).second;
    // The folder name is read again, because InstalledLanguage returns only the language.
    const std::u16string languages = LanguagesFolderName(profiles, folder + kAudioConfigFileName);
    if (IsPlainName(languages)) {
        const std::u16string file = LanguageFile(folder, languages, language);
        // Without the file, the texts stay as constructed.
        if (files.FileExists(file)) texts.Load(profiles, file);
    }
    return texts;
}

std::u16string UninstallQuestion(const UninstallTexts& texts, const std::u16string& name) {
    // The question is followed by a blank line and then the text about what is kept.
    return FillIn(texts.Text(u"Question"), {{u"name", name}}) + u"\n\n" +
           texts.Text(u"QuestionKeeps");
}

std::u16string UninstallResultText(const UninstallTexts& texts, UninstallResult result,
                                   const std::u16string& name) {
    // This starting value covers any value outside the listed cases.
    const char16_t* key = u"NotInstalled";
    switch (result) {
        case UninstallResult::kRemoved:
            key = u"Removed";
            break;
        case UninstallResult::kRemovedAtReboot:
            key = u"RemovedAtReboot";
            break;
        case UninstallResult::kIncomplete:
            key = u"Incomplete";
            break;
        case UninstallResult::kNotInstalled:
            key = u"NotInstalled";
            break;
    }
    return FillIn(texts.Text(key), {{u"name", name}});
}

}  // namespace tonedeck
