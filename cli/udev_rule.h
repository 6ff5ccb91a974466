#pragma once
// The udev rule that gives the signed-in user the family's hidraw nodes, made from the device-ID
// group's accepted patterns ("USB\VID_0C76&PID_16XX&REV_0100&MI_00": X matches any digit).

#include <map>
#include <optional>
#include <string>

#include "ports/device_nodes.h"

namespace tonedeck {

inline constexpr char16_t kUdevRuleFileName[] = u"70-tonedeck.rules";

// One line per pattern, after a comment; patterns that name no vendor and product are left out.
std::u16string UdevRuleText(const std::map<std::u16string, std::u16string>& accepted);

// The hardware-ID text of the USB device a node belongs to, as the group's patterns are written
// (the sound device's first interface, which the audio side of the family carries).
std::u16string FamilyHardwareId(const DeviceNode& node);

}  // namespace tonedeck
