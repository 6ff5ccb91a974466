/*
 * Fills an AudioConfig from the configuration file that sits beside the running program, then
 * derives the install and system folder paths from it. LoadAudioConfig first splits the program
 * path into its file name and folder. It then reads each key from that folder's file through
 * ReadProfileString, and finally asks SystemInfo for the Program Files and system folders. The
 * installer reader differs in two ways: it traces the split path, and it also reads the user
 * manual shortcut name.
 */
#include "common/audio_config.h"

#include <tuple>

#include "common/profile_io.h"
#include "common/system_helpers.h"

namespace tonedeck {

namespace {

// Trace lines are formatted into 256 wide characters.
constexpr std::size_t kTraceLineChars = 256;

// Puts value in place of the first "%s" in format, then cuts the line to 255 characters, leaving
// room for the terminating zero of a 256-character line. Every caller passes a format that holds
// "%s", which the replace relies on.
void TraceInfo(SystemInfo& system, const std::u16string& format, const std::u16string& value) {
    std::u16string line = format;
    line.replace(line.find(u"%s"), 2, value);
    if (line.size() > kTraceLineChars - 1) line.resize(kTraceLineChars - 1);
    system.Trace(line);
}

// Adds a backslash unless the path already ends in one, so an empty path becomes a lone backslash
// and a path is never given two.
std::u16string WithBackslash(std::u16string path) {
    if (path.empty() || path.back() != u'\\') path += u'\\';
    return path;
}

}  // namespace

// Example: "C:\Apps\Deck\setup.exe" gives {"setup.exe", "C:\Apps\Deck\"}. The folder keeps its
// trailing backslash, so a file name can be appended directly. With no backslash at all, the whole
// path is the file name and the folder is empty.
std::pair<std::u16string, std::u16string> SplitProgramPath(const std::u16string& programPath) {
    auto slash = programPath.rfind(u'\\');
    if (slash == std::u16string::npos) return {programPath, std::u16string()};
    return {programPath.substr(slash + 1), programPath.substr(0, slash + 1)};
}

void LoadAudioConfig(const std::u16string& fileName, const std::u16string& programPath,
                     ConfigReader reader, ProfileStore& profiles, SystemInfo& system,
                     AudioConfig& config) {
    std::tie(config.AppFileName, config.AppDir) = SplitProgramPath(programPath);
    if (reader == ConfigReader::Installer) {
        TraceInfo(system, u"##### SourceAppFileName = %s\n", config.AppFileName);
        TraceInfo(system, u"##### SourceFolderFullPath = %s\n", config.AppDir);
    }

    // AppDir either ends in a backslash or is empty, so the file is found in the program's own
    // folder or, when the path had no folder, by its bare name.
    const std::u16string file = config.AppDir + fileName;
    // Each key pairs an INI section and name with the AudioConfig member it fills, through a
    // pointer to member, so one lambda can read them all.
    struct Key {
        const char16_t* section;
        const char16_t* name;
        std::u16string AudioConfig::*field;
    };
    const Key keysBeforeManual[] = {
        {u"Language", u"LanguageFolderName", &AudioConfig::LanguageFolderName},
        {u"Skin", u"SkinFolderName", &AudioConfig::SkinFolderName},
        {u"Install", u"InstallAppTitle", &AudioConfig::InstallAppTitle},
        {u"Install", u"InstallIconFileName", &AudioConfig::InstallIconFileName},
        {u"Install", u"InstallFolderName", &AudioConfig::InstallFolderName},
        {u"Install", u"ShortcutFolderName", &AudioConfig::ShortcutFolderName},
        {u"Install", u"AppShortcutName", &AudioConfig::AppShortcutName},
        {u"Uninstall", u"UninstallShortcutName", &AudioConfig::UninstallShortcutName},
        {u"Uninstall", u"Publisher", &AudioConfig::Publisher},
        {u"Uninstall", u"UninstallDisplayName", &AudioConfig::UninstallDisplayName},
        {u"Install", u"APPFileName", &AudioConfig::APPFileName},
    };
    const Key manualKey = {u"Install", u"UserManualShortcutName",
                           &AudioConfig::UserManualShortcutName};
    const Key lastKey = {u"Uninstall", u"UninstallFileName", &AudioConfig::UninstallFileName};

    auto read = [&](const Key& key) {
        ReadProfileString(profiles, file, key.section, key.name, config.*key.field);
    };
    // Keys are read in table order; only the installer also reads the manual shortcut name, just
    // before UninstallFileName.
    for (const auto& key : keysBeforeManual) read(key);
    if (reader == ConfigReader::Installer) read(manualKey);
    read(lastKey);

    // The Program Files path ends in exactly one backslash, so the install folder joins as, for
    // example, "C:\Program Files\" + "Deck" + "\".
    config.ProgramFilesPath =
        WithBackslash(system.KnownFolderPath(KnownFolder::ProgramFiles, false));
    config.InstallFolderPath = config.ProgramFilesPath + config.InstallFolderName + u"\\";

    // When IsWow64 gives no answer, the process is taken as native. Under WOW64 the 32-bit system
    // folder is the SystemX86 known folder.
    const bool wow64 = system.IsWow64().value_or(false);
    config.System32BitPath =
        system.KnownFolderPath(wow64 ? KnownFolder::SystemX86 : KnownFolder::System, true) + u"\\";

    // Under WOW64, file system redirection is switched off around SystemDirectory so the native
    // folder is obtained, then restored from the saved state right after.
    void* previousState = nullptr;
    if (wow64) DisableFsRedirection(system, &previousState);
    config.SystemNativePath = system.SystemDirectory() + u"\\";
    if (wow64) RevertFsRedirection(system, previousState);
}

// Keeps at most 127 characters of InstallFolderName, which is a 128-character field less its
// terminating zero.
std::u16string PerUserFolderName(const AudioConfig& config) {
    constexpr std::size_t kFieldChars = 128;  // with its terminating zero
    return config.InstallFolderName.substr(0, kFieldChars - 1);
}

std::u16string PerUserFolder(std::u16string_view base, const AudioConfig& config) {
    return std::u16string(base) + u"\\" + PerUserFolderName(config) + u"\\";
}

}  // namespace tonedeck
