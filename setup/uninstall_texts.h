#pragma once
// What the uninstaller says, in the language the installation was made in: the install folder's
// AudioConfig.cfg names it (DefaultLanguage; only administrators can write there). A name that
// is not a plain name of a language folder the installation carries reads as English, and so
// does a text that language file lacks.

#include <string>

#include "common/language_texts.h"
#include "ports/file_system.h"
#include "ports/profile_store.h"
#include "setup/uninstall.h"

namespace tonedeck {

inline constexpr std::u16string_view kUninstallTextSection = u"Uninstall";
inline constexpr char16_t kFallbackLanguage[] = u"English";

class UninstallTexts : public SectionTexts {
  public:
    UninstallTexts() : SectionTexts(kUninstallTextSection) {}
};

// The language folder's name the installation was made in, or English.
std::u16string InstalledLanguage(FileSystem& files, ProfileStore& profiles,
                                 const std::u16string& uninstallerPath);

// The texts of that language; English where it lacks one.
UninstallTexts LoadUninstallTexts(FileSystem& files, ProfileStore& profiles,
                                  const std::u16string& uninstallerPath);

// "Remove <name> ...?", with what stays after a blank line.
std::u16string UninstallQuestion(const UninstallTexts& texts, const std::u16string& name);
std::u16string UninstallResultText(const UninstallTexts& texts, UninstallResult result,
                                   const std::u16string& name);

}  // namespace tonedeck
