#pragma once
// Where sound profiles live and how the Save and Load buttons and the last-profile file reach
// them: folders, dialogs, the ".ini" rule and the remembered path in `LastINI`/`Path`.

#include <functional>
#include <optional>
#include <string>

#include "panel/settings/settings_controller.h"
#include "panel/window/quick_texts.h"
#include "ports/file_system.h"
#include "ports/system_info.h"

namespace tonedeck {

inline constexpr char16_t kProfileDialogFilter[] = u"INI (*.ini)|*.ini";
inline constexpr char16_t kLastProfileFileName[] = u"LastProfile.ini";
// The device whose settings LastProfile.ini holds, in the per-user AudioConfig.cfg.
inline constexpr char16_t kDevicesSection[] = u"Devices";
inline constexpr char16_t kLastDeviceKey[] = u"LastDevice";

// The file dialogs, window side, both with the filter `kProfileDialogFilter`. Each returns the
// chosen full path, or nullopt on cancel.
class ProfileDialogs {
  public:
    virtual ~ProfileDialogs() = default;
    virtual std::optional<std::u16string> RunSaveDialog(const std::u16string& initialFolder) = 0;
    virtual std::optional<std::u16string> RunOpenDialog(const std::u16string& initialFolder) = 0;
};

// A saved name gets ".ini" unless it holds that text somewhere already (case matters).
std::u16string WithProfileExtension(const std::u16string& name);

// The file the Load button reads for `path`: a name typed as it was saved, without ".ini", means
// the profile of that name.
std::u16string ProfileFileFor(FileSystem& files, const std::u16string& path);

// What a file step has to tell the user; empty when all went well.
using FileNotice = std::optional<std::u16string>;

// How a profile's values reach the settings: as a load, which sends them to the device, or
// quietly, into the settings and the window alone.
enum class ProfileTaking { kLoad, kQuietly };

class SoundProfiles {
  public:
    struct Ports {
        FileSystem& files;
        SystemInfo& system;
        ProfileDialogs& dialogs;
        // The texts of the current language, for what the user is told.
        std::function<QuickTexts()> texts;
    };
    // `appDir` ends with a backslash; `installFolderName` names the per-user folders.
    SoundProfiles(SettingsController& controller, Ports ports, std::u16string appDir,
                  std::u16string installFolderName);

    // "LastProfile.ini" in the per-user folder (or its last good copy), when there is one. Keys
    // that cannot be used keep their settings; the file as found is kept aside and the notice
    // names it with each such key and value.
    FileNotice LoadLastProfile();
    // At exit: the save's device traffic, then the whole file swapped in.
    FileNotice SaveLastProfile();
    // Between events: the file when the settings differ from what it holds; no device traffic.
    // A failure is told once, not again while the same files keep failing.
    FileNotice SaveLastProfileQuietly();
    // The settings (or the remembered preset) differ from what the files hold.
    bool LastProfileOutOfDate() const;
    // The preset the user left, kept per user in AudioConfig.cfg ([Sound] CurrentPreset) rather
    // than in the profile, which carries no preset number; 1 when none is kept.
    int LoadRememberedPreset();
    void RememberPreset(int preset) { rememberedPreset_ = preset; }
    int RememberedPreset() const { return rememberedPreset_; }
    // The Save and Load buttons (on release). Both do nothing when the device does not open.
    FileNotice SaveButton();
    FileNotice LoadButton();

    // An application's profile, through the Load button's read, but only as a whole: a missing
    // or damaged file changes nothing and is the notice. The user's own settings are held aside
    // first (once, however many such profiles follow); while they are, they and not the
    // settings on the device are what the last-profile file keeps.
    struct AppProfileLoad {
        bool applied = false;
        FileNotice notice;
    };
    AppProfileLoad LoadAppProfile(const std::u16string& path);
    // The held settings back on the device and window, through the same read; false when none
    // were held.
    bool RestoreUserSettings();
    // The same into the settings only, sending nothing: a device that arrives takes the user's
    // settings, not a program's.
    void TakeBackUserSettingsQuietly();
    bool HoldingUserSettings() const { return heldUserSettings_.has_value(); }

    std::u16string LastProfilePath() const;
    // The per-user folder of LastProfile.ini: APPDATA\<install name>.
    std::u16string UserDataFolder() const;
    // The device the settings belong to from now on: every save writes LastProfile.ini, then
    // the device's name into the user's AudioConfig.cfg, then the device's own file with the
    // same content. The name never stands for settings LastProfile.ini does not hold.
    void SetSettingsOwner(std::u16string file, std::u16string name);
    // The name the user's AudioConfig.cfg gives; empty when none. Also reads whether
    // LastProfile.ini is behind the named device's own file.
    std::u16string LoadSettingsOwnerName();
    // LastProfile.ini could not be written when the settings were saved last: the owner's own
    // file holds the newer ones.
    bool LastProfileBehind() const { return lastProfileBehind_; }
    // A user's profile file as read (`asFound`) into the settings. Keys that cannot be used keep
    // their settings; the file is kept aside and the notice names it with each such key.
    FileNotice TakeUserProfile(const std::u16string& path, const std::vector<uint8_t>& asFound,
                               ProfileTaking how);
    std::u16string NotSaved(const std::u16string& path, const FileError& error) const;
    std::u16string NotRead(const std::u16string& path, FileReadStatus status) const;
    // The folder the dialogs start in when nothing better is known: USERPROFILE\<install name>.
    std::u16string DialogFolder() const;
    // The per-user AudioConfig.cfg.
    std::u16string UserConfigPath() const;
    // The profile saved last (`LastINI`/`Path` of the per-user AudioConfig.cfg, or of the one in
    // the program folder as older versions kept it).
    std::u16string LastSavedPath() const;

  private:
    std::u16string EnvironmentFolder(const char16_t* variable) const;
    bool DeviceOpens();
    // LastProfile.ini, the name of its device and the device's own file, each when it may hold
    // something else.
    FileNotice WriteLastProfile(const ProfileDocument& document, bool evenUnchanged);
    // `saved` is what the file holds as far as this run knows; nothing for an empty path.
    FileNotice WriteProfileFile(const std::u16string& path, const ProfileDocument& document,
                                bool evenUnchanged, std::vector<uint8_t>& saved);
    // Reads a profile into the settings; the problems it met, worded.
    FileNotice ApplyProfile(const std::u16string& path, const ProfileDocument& document,
                            bool keepDamagedCopy, const std::vector<uint8_t>& asFound,
                            ProfileTaking how = ProfileTaking::kLoad);
    std::u16string DamagedNotice(const std::u16string& path,
                                 const std::vector<ProfileValueProblem>& problems,
                                 bool noSettings) const;
    // A profile file as the user picked it: the bytes, or what kept them from being read.
    struct ProfileFile {
        std::vector<uint8_t> bytes;
        FileNotice notice;
    };
    ProfileFile ReadProfileFile(const std::u16string& path);
    // What the last-profile and device files keep as the user's: the held settings while there
    // are any.
    ProfileDocument UsersProfile() const;
    std::optional<ProfileDocument> ReleaseHeldUserSettings();

    SettingsController& controller_;
    Ports ports_;
    std::u16string appDir_;
    std::u16string installFolderName_;
    // What the files hold as far as this run knows.
    std::vector<uint8_t> savedLastProfile_;
    std::u16string deviceFile_;
    std::vector<uint8_t> savedDeviceProfile_;
    std::u16string ownerName_;
    std::u16string savedOwnerName_;
    int rememberedPreset_ = 1;
    int savedPreset_ = 1;
    std::optional<ProfileDocument> heldUserSettings_;
    bool lastProfileBehind_ = false;
    bool savedBehind_ = false;
    // The failure of the quiet saves the user was told last.
    FileNotice toldSaveFailure_;
};

}  // namespace tonedeck
