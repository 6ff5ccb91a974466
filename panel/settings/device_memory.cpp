#include "panel/settings/device_memory.h"

#include "common/text.h"
#include "common/user_file.h"
#include "panel/settings/profile_values.h"

namespace tonedeck {

namespace {

constexpr char16_t kStartDefaults[] = u"defaults";
constexpr char16_t kStartCurrent[] = u"current";

// Several steps may each have something to tell; the user reads them in one message.
void Join(FileNotice& all, FileNotice more) {
    if (!more) return;
    all = all ? *all + u"\n\n" + *more : *more;
}

}  // namespace

DeviceMemory::DeviceMemory(SoundProfiles& profiles, SettingsController& controller,
                           FileSystem& files)
    : profiles_(profiles), controller_(controller), files_(files) {}

std::u16string DeviceMemory::SettingsFileOf(const DeviceIdentity& identity) const {
    return profiles_.UserDataFolder() + u"\\" + DeviceSettingsFileName(identity);
}

void DeviceMemory::ReadChoices() {
    owner_ = ParseIdentityText(profiles_.LoadSettingsOwnerName());
    const ProfileDocument config = ReadUserDocument(files_, profiles_.UserConfigPath());
    const auto start = config.Value(kDevicesSection, kNewDeviceStartsKey);
    newDeviceStart_ = start && EqualsIgnoreCase(*start, kStartDefaults) ? NewDeviceStart::kDefaults
                                                                        : NewDeviceStart::kCurrent;
}

FileNotice DeviceMemory::LoadAtStart(const std::optional<DeviceIdentity>& found) {
    ReadChoices();
    if (!found || !owner_ || *found == *owner_) {
        // The device of last time, or one that cannot be told apart from it: as before, unless
        // LastProfile.ini could not be written and the device's own file holds the newer settings.
        FileNotice notice = owner_ && profiles_.LastProfileBehind()
                                ? TakeOwnSettings(*owner_, ProfileTaking::kLoad)
                                : profiles_.LoadLastProfile();
        if (found) {
            Join(notice, Adopt(*found));
        } else if (owner_) {
            profiles_.SetSettingsOwner(SettingsFileOf(*owner_), IdentityText(*owner_));
        }
        return notice;
    }
    FileNotice notice = KeepLastProfileFor(*owner_);
    Join(notice, TakeOwnSettings(*found, ProfileTaking::kLoad));
    Join(notice, Adopt(*found));
    return notice;
}

FileNotice DeviceMemory::TakeSettingsOf(const DeviceIdentity& arrived) {
    if (owner_ && *owner_ == arrived) return std::nullopt;
    FileNotice notice;
    if (owner_) {
        // Whatever changed since the last save still belongs to the device that left.
        notice = profiles_.SaveLastProfileQuietly();
        // A program's profile on the device stays with the device that had it.
        profiles_.TakeBackUserSettingsQuietly();
        Join(notice, TakeOwnSettings(arrived, ProfileTaking::kQuietly));
    }
    Join(notice, Adopt(arrived));
    return notice;
}

FileNotice DeviceMemory::TakeOwnSettings(const DeviceIdentity& device, ProfileTaking how) {
    const std::u16string path = SettingsFileOf(device);
    const UserFileRead read = ReadUserFile(files_, path);
    if (read.missing) return StartAsNewDevice(how);
    FileNotice notice;
    if (read.status != FileReadStatus::Ok) {
        notice = profiles_.NotRead(path, read.status);
        Join(notice, StartAsNewDevice(how));
        return notice;
    }
    // A damaged file costs only its damaged keys: they keep a new device's start.
    if (!ProfileReadsWhole(ProfileDocument(read.bytes, ProfileMarks::All))) {
        notice = StartAsNewDevice(how);
    }
    Join(notice, profiles_.TakeUserProfile(path, read.bytes, how));
    return notice;
}

FileNotice DeviceMemory::StartAsNewDevice(ProfileTaking how) {
    if (newDeviceStart_ == NewDeviceStart::kCurrent) {
        // Before the start has loaded anything, the current settings are LastProfile.ini's.
        return how == ProfileTaking::kLoad ? profiles_.LoadLastProfile() : std::nullopt;
    }
    std::vector<ProfileValueProblem> problems;  // the shipped values always convert
    if (how == ProfileTaking::kLoad) {
        controller_.ReadProfile(controller_.ShippedDefaults(), problems);
    } else {
        controller_.TakeProfile(controller_.ShippedDefaults(), problems);
    }
    return std::nullopt;
}

FileNotice DeviceMemory::Adopt(const DeviceIdentity& device) {
    const bool switched = owner_ && *owner_ != device;
    owner_ = device;
    profiles_.SetSettingsOwner(SettingsFileOf(device), IdentityText(device));
    // The first device named takes the settings as they are: LastProfile.ini already holds them.
    return switched ? profiles_.SaveLastProfileQuietly() : std::nullopt;
}

FileNotice DeviceMemory::KeepLastProfileFor(const DeviceIdentity& owner) {
    if (profiles_.LastProfileBehind()) return std::nullopt;
    const UserFileRead last = ReadUserFile(files_, profiles_.LastProfilePath());
    if (last.missing) return std::nullopt;
    if (last.status != FileReadStatus::Ok) {
        return profiles_.NotRead(profiles_.LastProfilePath(), last.status);
    }
    // LastProfile.ini is written first at every save: when the two differ and it is not marked
    // behind, it is the newer.
    const std::u16string path = SettingsFileOf(owner);
    const UserFileRead own = ReadUserFile(files_, path);
    if (own.status == FileReadStatus::Ok && own.bytes == last.bytes) return std::nullopt;
    if (auto failure = WriteUserFile(files_, path, last.bytes)) {
        return profiles_.NotSaved(path, *failure);
    }
    return std::nullopt;
}

FileNotice DeviceMemory::SetNewDevicesStart(NewDeviceStart start) {
    newDeviceStart_ = start;
    const std::u16string config = profiles_.UserConfigPath();
    files_.CreateFolder(profiles_.UserDataFolder());
    const std::u16string value =
        start == NewDeviceStart::kDefaults ? kStartDefaults : kStartCurrent;
    if (auto failure =
            WriteUserValues(files_, config, {{kDevicesSection, kNewDeviceStartsKey, value}})) {
        return profiles_.NotSaved(config, *failure);
    }
    return std::nullopt;
}

}  // namespace tonedeck
