#pragma once
// The support report: what the machine shows of the device, its driver and service, the user's
// files and the program's own failures, as text the user reads before passing it on. Paths are
// the only personal data in it.

#include <string>
#include <string_view>
#include <vector>

#include "panel/app/hotkey_config.h"
#include "ports/device_tree.h"
#include "ports/file_system.h"
#include "ports/file_versions.h"
#include "ports/hid_bus.h"
#include "ports/io_control.h"
#include "ports/service_manager.h"
#include "ports/system_info.h"

namespace tonedeck {

// The first thing that stands between the user and a working device, in the order they are met.
enum class MachineState { kNoDevice, kDeviceWithoutHid, kDriverMissing, kServiceStopped, kAllGood };
std::u16string_view MachineStateName(MachineState state);

struct SupportReportPorts {
    SystemInfo& system;
    DeviceTree& tree;
    HidBus& hid;
    IoControl& io;
    ServiceManager& services;
    FileSystem& files;
    FileVersions& versions;
};

// What only the program knows about itself.
struct SupportReportFacts {
    std::u16string programVersion;  // empty without a version resource
    int programBits = 32;
    std::u16string installFolder;           // ends with a backslash; holds AudioConfig.cfg
    std::u16string systemFolder;            // the native one, ends with a backslash
    std::vector<std::u16string> userFiles;  // full paths
    std::u16string skin;
    std::u16string language;
    std::vector<std::u16string> hotkeys;      // each key with its action and result
    std::vector<std::u16string> failedCalls;  // oldest first
};

// "Ctrl+Alt+M (MicMute): <result>", a hotkey's line in the report.
std::u16string HotkeyResultLine(const HotkeyBinding& binding, std::u16string_view result);

struct SupportReport {
    MachineState state = MachineState::kNoDevice;
    std::u16string text;  // lines end with CR LF
};

// Looks at the devices without sending them anything: interfaces are opened and closed again.
SupportReport BuildSupportReport(SupportReportPorts ports, const SupportReportFacts& facts);

}  // namespace tonedeck
