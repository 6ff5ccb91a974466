#include "panel/settings/sound_profiles.h"

#include "common/audio_config.h"
#include "common/device_paths.h"
#include "common/user_file.h"

namespace tonedeck {

namespace {

constexpr char16_t kLastIniSection[] = u"LastINI";
constexpr char16_t kLastIniKey[] = u"Path";
constexpr char16_t kSoundSection[] = u"Sound";
constexpr char16_t kCurrentPresetKey[] = u"CurrentPreset";
// "1" while the owner's own file holds newer settings than LastProfile.ini, which could not be
// written.
constexpr char16_t kLastProfileBehindKey[] = u"LastProfileBehind";

// Several files may each have something to tell; the user reads them in one message.
void Join(FileNotice& all, FileNotice more) {
    if (!more) return;
    all = all ? *all + u"\n\n" + *more : *more;
}

}  // namespace

std::u16string WithProfileExtension(const std::u16string& name) {
    return name.find(u".ini") == std::u16string::npos ? name + u".ini" : name;
}

std::u16string ProfileFileFor(FileSystem& files, const std::u16string& path) {
    if (!files.FileExists(path) && files.FileExists(path + u".ini")) return path + u".ini";
    return path;
}

SoundProfiles::SoundProfiles(SettingsController& controller, Ports ports, std::u16string appDir,
                             std::u16string installFolderName)
    : controller_(controller),
      ports_(ports),
      appDir_(std::move(appDir)),
      installFolderName_(std::move(installFolderName)) {}

std::u16string SoundProfiles::EnvironmentFolder(const char16_t* variable) const {
    return ports_.system.Environment(variable).value_or(u"") + u"\\" + installFolderName_;
}

std::u16string SoundProfiles::UserDataFolder() const { return EnvironmentFolder(u"APPDATA"); }

std::u16string SoundProfiles::DialogFolder() const { return EnvironmentFolder(u"USERPROFILE"); }

std::u16string SoundProfiles::LastProfilePath() const {
    return UserDataFolder() + u"\\" + kLastProfileFileName;
}

std::u16string SoundProfiles::UserConfigPath() const {
    return UserDataFolder() + u"\\" + kAudioConfigFileName;
}

std::u16string SoundProfiles::LastSavedPath() const {
    for (const std::u16string& file : {UserConfigPath(), appDir_ + kAudioConfigFileName}) {
        auto path = ReadUserDocument(ports_.files, file).Value(kLastIniSection, kLastIniKey);
        if (path && !path->empty()) return *path;
    }
    return {};
}

std::u16string SoundProfiles::NotSaved(const std::u16string& path, const FileError& error) const {
    return FillIn(ports_.texts().Text(u"FileNotSaved"),
                  {{u"file", path}, {u"reason", error.reason}});
}

std::u16string SoundProfiles::NotRead(const std::u16string& path, FileReadStatus status) const {
    return FillIn(ports_.texts().Text(u"FileNotRead"),
                  {{u"file", path}, {u"reason", ReadFailure(status).reason}});
}

bool SoundProfiles::DeviceOpens() {
    // Opened only to see that it opens.
    return static_cast<bool>(controller_.device().Open());
}

std::u16string SoundProfiles::DamagedNotice(const std::u16string& path,
                                            const std::vector<ProfileValueProblem>& problems,
                                            bool noSettings) const {
    std::u16string text = FillIn(
        ports_.texts().Text(noSettings ? u"FileNoSettings" : u"FileDamaged"), {{u"file", path}});
    for (const ProfileValueProblem& problem : problems) {
        text += u"\n[" + problem.section + u"] " + problem.key + u" = \"" + problem.value + u"\"";
    }
    return text;
}

FileNotice SoundProfiles::ApplyProfile(const std::u16string& path, const ProfileDocument& document,
                                       bool keepDamagedCopy, const std::vector<uint8_t>& asFound,
                                       ProfileTaking how) {
    std::vector<ProfileValueProblem> problems;
    if (how == ProfileTaking::kLoad) {
        controller_.ReadProfile(document, problems);
    } else {
        controller_.TakeProfile(document, problems);
    }
    const bool noSettings = !asFound.empty() && !HoldsAnyProfileKey(document);
    if (problems.empty() && !noSettings) return std::nullopt;
    std::u16string text = DamagedNotice(path, problems, noSettings);
    if (keepDamagedCopy) {
        const QuickTexts texts = ports_.texts();
        text += u"\n";
        text += KeepDamagedCopy(ports_.files, path, asFound)
                    ? FillIn(texts.Text(u"FileKeptAside"), {{u"file", DamagedPathOf(path)}})
                    : texts.Text(u"FileNotKeptAside");
    }
    return text;
}

FileNotice SoundProfiles::LoadLastProfile() {
    const std::u16string path = LastProfilePath();
    UserFileRead read = ReadUserFile(ports_.files, path);
    if (read.status != FileReadStatus::Ok) {
        if (read.missing) return std::nullopt;
        return NotRead(path, read.status);
    }
    const ProfileDocument document(read.bytes, ProfileMarks::All);
    auto notice = ApplyProfile(path, document, true, read.bytes);
    // A file read cleanly needs no new write until something changes.
    if (!notice && !read.fromBackup)
        savedLastProfile_ = ProfileDocumentOf(controller_.settings()).Bytes();
    return notice;
}

FileNotice SoundProfiles::TakeUserProfile(const std::u16string& path,
                                          const std::vector<uint8_t>& asFound, ProfileTaking how) {
    return ApplyProfile(path, ProfileDocument(asFound, ProfileMarks::All), true, asFound, how);
}

void SoundProfiles::SetSettingsOwner(std::u16string file, std::u16string name) {
    deviceFile_ = std::move(file);
    ownerName_ = std::move(name);
    // Whatever that file holds, it is written at the next save.
    savedDeviceProfile_.clear();
}

std::u16string SoundProfiles::LoadSettingsOwnerName() {
    const ProfileDocument config = ReadUserDocument(ports_.files, UserConfigPath());
    ownerName_ = savedOwnerName_ = config.Value(kDevicesSection, kLastDeviceKey).value_or(u"");
    lastProfileBehind_ = savedBehind_ =
        config.Value(kDevicesSection, kLastProfileBehindKey).value_or(u"") == u"1";
    return ownerName_;
}

FileNotice SoundProfiles::WriteProfileFile(const std::u16string& path,
                                           const ProfileDocument& document, bool evenUnchanged,
                                           std::vector<uint8_t>& saved) {
    if (path.empty() || (!evenUnchanged && document.Bytes() == saved)) return std::nullopt;
    if (auto failure = WriteUserFile(ports_.files, path, document.Bytes())) {
        return NotSaved(path, *failure);
    }
    saved = document.Bytes();
    return std::nullopt;
}

FileNotice SoundProfiles::WriteLastProfile(const ProfileDocument& onDevice, bool evenUnchanged) {
    ports_.files.CreateFolder(UserDataFolder());
    // A program's profile lasts while its program is in front; the user's own settings are what
    // come back at the next start and with the device.
    const ProfileDocument& document = heldUserSettings_ ? *heldUserSettings_ : onDevice;
    // Each file is written whatever became of the others: one that cannot be written (read-only,
    // say) must not cost the settings the others can keep.
    FileNotice notice =
        WriteProfileFile(LastProfilePath(), document, evenUnchanged, savedLastProfile_);
    const bool lastWritten = !notice;
    FileNotice deviceNotice =
        WriteProfileFile(deviceFile_, document, evenUnchanged, savedDeviceProfile_);
    const bool deviceWritten = !deviceFile_.empty() && !deviceNotice;
    Join(notice, std::move(deviceNotice));
    if (lastWritten || deviceWritten) lastProfileBehind_ = !lastWritten;
    std::vector<UserValue> values;
    if (rememberedPreset_ != savedPreset_) {
        values.push_back({kSoundSection, kCurrentPresetKey, FormatNumber(rememberedPreset_)});
    }
    // The device is named only once a file holds its settings: LastProfile.ini, or its own file
    // with the mark that LastProfile.ini is behind.
    if (ownerName_ != savedOwnerName_ && (lastWritten || deviceWritten)) {
        values.push_back({kDevicesSection, kLastDeviceKey, ownerName_});
    }
    if (lastProfileBehind_ != savedBehind_) {
        values.push_back(
            {kDevicesSection, kLastProfileBehindKey, lastProfileBehind_ ? u"1" : u"0"});
    }
    if (!values.empty()) {
        if (auto failure = WriteUserValues(ports_.files, UserConfigPath(), values)) {
            Join(notice, NotSaved(UserConfigPath(), *failure));
        } else {
            savedPreset_ = rememberedPreset_;
            if (lastWritten || deviceWritten) savedOwnerName_ = ownerName_;
            savedBehind_ = lastProfileBehind_;
        }
    }
    return notice;
}

int SoundProfiles::LoadRememberedPreset() {
    const auto value =
        ReadUserDocument(ports_.files, UserConfigPath()).Value(kSoundSection, kCurrentPresetKey);
    int preset = 1;
    // A value that is no preset number is not worth a message: the start is on S1 as before.
    if (value && value->size() == 1 && (*value)[0] >= u'1' && (*value)[0] <= u'0' + kPresetCount) {
        preset = (*value)[0] - u'0';
    }
    rememberedPreset_ = savedPreset_ = preset;
    return preset;
}

FileNotice SoundProfiles::SaveLastProfile() {
    // The exit writes the file whatever this run believes it holds.
    return WriteLastProfile(controller_.ProfileForSaving(), true);
}

ProfileDocument SoundProfiles::UsersProfile() const {
    return heldUserSettings_ ? *heldUserSettings_ : ProfileDocumentOf(controller_.settings());
}

bool SoundProfiles::LastProfileOutOfDate() const {
    const std::vector<uint8_t> now = UsersProfile().Bytes();
    return now != savedLastProfile_ || (!deviceFile_.empty() && now != savedDeviceProfile_) ||
           rememberedPreset_ != savedPreset_ || ownerName_ != savedOwnerName_ ||
           lastProfileBehind_ != savedBehind_;
}

FileNotice SoundProfiles::SaveLastProfileQuietly() {
    if (!LastProfileOutOfDate()) return std::nullopt;
    FileNotice notice = WriteLastProfile(ProfileDocumentOf(controller_.settings()), false);
    // A file that stays unwritable is told once, not at every save; after a clean save a new
    // failure is told again.
    if (!notice || notice == toldSaveFailure_) {
        if (!notice) toldSaveFailure_.reset();
        return std::nullopt;
    }
    toldSaveFailure_ = notice;
    return notice;
}

FileNotice SoundProfiles::SaveButton() {
    if (!DeviceOpens()) return std::nullopt;
    const std::u16string folder = DialogFolder();
    ports_.files.CreateFolder(folder);
    const auto chosen = ports_.dialogs.RunSaveDialog(folder);
    if (!chosen) return std::nullopt;
    const std::u16string name = WithProfileExtension(*chosen);
    // A complete file of its own: nothing of whatever the name held before is merged in.
    if (auto failure = WriteUserFile(ports_.files, name, controller_.ProfileForSaving().Bytes())) {
        return NotSaved(name, *failure);
    }
    // Only a profile that was written is remembered.
    ports_.files.CreateFolder(UserDataFolder());
    if (auto failure = WriteUserValues(ports_.files, UserConfigPath(),
                                       {{kLastIniSection, kLastIniKey, name}})) {
        return NotSaved(UserConfigPath(), *failure);
    }
    return std::nullopt;
}

FileNotice SoundProfiles::LoadButton() {
    if (!DeviceOpens()) return std::nullopt;
    std::u16string folder;
    const std::u16string last = LastSavedPath();
    const std::size_t slash = last.rfind(u'\\');
    if (!last.empty() && slash != std::u16string::npos) {
        folder = last.substr(0, slash);
    } else {
        folder = DialogFolder();
        if (!ports_.files.DirectoryExists(folder)) ports_.files.CreateFolder(folder);
    }
    const auto chosen = ports_.dialogs.RunOpenDialog(folder);
    if (!chosen) return std::nullopt;
    // A name typed as it was saved, without ".ini", means the profile of that name; a device is
    // never asked whether it exists.
    const std::u16string path =
        NamesDevice(*chosen) ? *chosen : ProfileFileFor(ports_.files, *chosen);
    ProfileFile file = ReadProfileFile(path);
    if (file.notice) return file.notice;
    return ApplyProfile(path, ProfileDocument(file.bytes, ProfileMarks::All), false, file.bytes);
}

SoundProfiles::ProfileFile SoundProfiles::ReadProfileFile(const std::u16string& path) {
    ProfileFile file;
    if (NamesDevice(path)) {
        // Not even asked whether it exists: a device may answer that too.
        file.notice = FillIn(ports_.texts().Text(u"FileNotRead"),
                             {{u"file", path}, {u"reason", kNamesDeviceReason}});
    } else if (!ports_.files.FileExists(path)) {
        file.notice = FillIn(ports_.texts().Text(u"FileNotFound"), {{u"file", path}});
    } else if (auto status = ports_.files.ReadWholeFile(path, file.bytes);
               status != FileReadStatus::Ok) {
        file.notice = NotRead(path, status);
    }
    return file;
}

SoundProfiles::AppProfileLoad SoundProfiles::LoadAppProfile(const std::u16string& path) {
    ProfileFile file = ReadProfileFile(path);
    if (file.notice) return {false, file.notice};
    const ProfileDocument document(file.bytes, ProfileMarks::All);
    // Checked whole before anything is sent, so a bad file never leaves the device half-way
    // between two profiles.
    const std::vector<ProfileValueProblem> problems = ProfileValueProblems(document);
    const bool noSettings = !HoldsAnyProfileKey(document);
    if (!problems.empty() || noSettings) {
        return {false, DamagedNotice(path, problems, noSettings)};
    }
    if (!heldUserSettings_) heldUserSettings_ = ProfileDocumentOf(controller_.settings());
    return {true, ApplyProfile(path, document, false, file.bytes)};
}

std::optional<ProfileDocument> SoundProfiles::ReleaseHeldUserSettings() {
    std::optional<ProfileDocument> held = std::move(heldUserSettings_);
    heldUserSettings_.reset();
    return held;
}

bool SoundProfiles::RestoreUserSettings() {
    const auto users = ReleaseHeldUserSettings();
    if (!users) return false;
    std::vector<ProfileValueProblem> problems;
    // Written from the settings themselves: every value reads back as it was.
    controller_.ReadProfile(*users, problems);
    return true;
}

void SoundProfiles::TakeBackUserSettingsQuietly() {
    const auto users = ReleaseHeldUserSettings();
    if (!users) return;
    std::vector<ProfileValueProblem> problems;
    controller_.TakeProfile(*users, problems);
}

}  // namespace tonedeck
