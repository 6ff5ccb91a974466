#pragma once
// Which device of the family is plugged in: its IDs and the instance Windows gave it, so that
// two devices (or two of the same model) keep apart what belongs to each.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tonedeck {

struct DeviceIdentity {
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    // The instance part of the HID interface's path ("7&1A2B3C4D&0&0000"), upper case; empty
    // when the path carries none.
    std::u16string instance;
    friend bool operator==(const DeviceIdentity&, const DeviceIdentity&) = default;
};

// Longer instances are cut: they only have to tell devices apart and stay a file name.
inline constexpr std::size_t kInstanceChars = 64;

// "\\?\hid#vid_0c76&pid_161b&mi_02#7&1a2b3c4d&0&0000#{guid}" gives "7&1A2B3C4D&0&0000": the
// third field between '#'. Characters other than letters, digits, '&', '_' and '.' become '_'.
std::u16string InstanceOfHidPath(std::u16string_view path);

// Any other name of one device (a serial number, a port path) as an instance: the same
// characters and length rule as InstanceOfHidPath.
std::u16string InstanceOfName(std::u16string_view name);

// "0C76:161B:7&1A2B3C4D&0&0000", as the user's configuration keeps it.
std::u16string IdentityText(const DeviceIdentity& identity);
// The text IdentityText writes, letters in any case; nullopt for anything else.
std::optional<DeviceIdentity> ParseIdentityText(std::u16string_view text);

// "Device-0C76-161B-7-1A2B3C4D-0-0000.ini": '&' becomes '-', so the name needs no quoting
// anywhere and stays the same for the same device.
std::u16string DeviceSettingsFileName(const DeviceIdentity& identity);

}  // namespace tonedeck
