#pragma once
// Each device of the family keeps its own settings: a file beside LastProfile.ini per device,
// written with LastProfile.ini, and taken back when that device comes again. LastProfile.ini
// stays the settings of the device that was there last, named in the user's AudioConfig.cfg.

#include <optional>
#include <string>

#include "panel/device/device_identity.h"
#include "panel/settings/settings_controller.h"
#include "panel/settings/sound_profiles.h"
#include "ports/file_system.h"

namespace tonedeck {

// What a device without a file of its own starts from.
enum class NewDeviceStart { kDefaults, kCurrent };

inline constexpr char16_t kNewDeviceStartsKey[] = u"NewDeviceStarts";

class DeviceMemory {
  public:
    DeviceMemory(SoundProfiles& profiles, SettingsController& controller, FileSystem& files);

    // At start-up, after the detection and the settings reset, in place of loading
    // LastProfile.ini: the settings of the device found, loaded onto it. LastProfile.ini still
    // serves the device that was there last, and any device when none was named yet.
    FileNotice LoadAtStart(const std::optional<DeviceIdentity>& found);
    // A device confirmed after the start. Another device than the one whose settings the panel
    // holds: those are saved for their device, and the new one's become the current settings,
    // without traffic.
    FileNotice TakeSettingsOf(const DeviceIdentity& arrived);

    NewDeviceStart NewDevicesStart() const { return newDeviceStart_; }
    // Kept in the user's AudioConfig.cfg ([Devices] NewDeviceStarts=defaults|current).
    FileNotice SetNewDevicesStart(NewDeviceStart start);

    std::u16string SettingsFileOf(const DeviceIdentity& identity) const;

  private:
    void ReadChoices();
    // The device's own file into the settings, or a new device's start when it has none; a
    // damaged file's usable keys are taken over a new device's start.
    FileNotice TakeOwnSettings(const DeviceIdentity& device, ProfileTaking how);
    FileNotice StartAsNewDevice(ProfileTaking how);
    // The panel holds `device`'s settings from now on; after a switch they are saved at once.
    FileNotice Adopt(const DeviceIdentity& device);
    // The device LastProfile.ini belongs to keeps what it holds in its own file.
    FileNotice KeepLastProfileFor(const DeviceIdentity& owner);

    SoundProfiles& profiles_;
    SettingsController& controller_;
    FileSystem& files_;
    // The device whose settings the panel holds.
    std::optional<DeviceIdentity> owner_;
    NewDeviceStart newDeviceStart_ = NewDeviceStart::kCurrent;
};

}  // namespace tonedeck
