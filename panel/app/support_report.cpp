/*
 * Gathers the support report by querying the ports in a fixed order. The order is: program and
 * Windows; the device group from the install folder's AudioConfig; the audio interfaces and which
 * of them belong to the group; the HID interfaces of those devices; the filter driver's service,
 * control device and file; the device service; then the user's files and the program's own facts.
 * The results of these checks decide the machine state. The head carrying that state goes before
 * the body, and the whole text then passes through RedactReport.
 */
#include "panel/app/support_report.h"

#include <algorithm>
#include <optional>

#include "common/audio_config.h"
#include "common/device_id_mgr.h"
#include "common/shared_names.h"
#include "common/system_helpers.h"
#include "common/text.h"
#include "panel/app/report_redaction.h"
#include "panel/device/device_presence.h"
#include "panel/device/driver_records.h"
#include "panel/device/hid_channel.h"

namespace tonedeck {

namespace {

constexpr std::u16string_view kNewLine = u"\r\n";
constexpr std::u16string_view kIndent = u"  ";

// Accumulates CR LF ended lines. Take moves the text out, so each Lines is read once.
class Lines {
  public:
    void Add(std::u16string_view line) {
        text_ += line;
        text_ += kNewLine;
    }
    void Item(std::u16string_view line) {
        text_ += kIndent;
        Add(line);
    }
    // Each item indented, or "(none)" for an empty list.
    void Items(const std::vector<std::u16string>& items) {
        if (items.empty()) Item(u"(none)");
        for (const std::u16string& item : items) Item(item);
    }
    std::u16string Take() { return std::move(text_); }

  private:
    std::u16string text_;
};

std::u16string IdsText(uint16_t vendorId, uint16_t productId) {
    return HexText(vendorId, 4) + u":" + HexText(productId, 4);
}

std::u16string WindowsText(SystemInfo& system, int programBits) {
    std::u16string text = u"Windows ";
    if (const auto version = system.QueryVersion(kVersionRecordExtended)) {
        text += DecimalText(version->majorVersion) + u"." + DecimalText(version->minorVersion) +
                u" build " + DecimalText(version->buildNumber);
        if (version->servicePackMajor) {
            text += u" service pack " + DecimalText(version->servicePackMajor);
        }
    } else {
        text += u"(version unreadable)";
    }
    // A true WoW64 answer means a 32-bit program on 64-bit Windows. Otherwise the program's own
    // bits decide, and a 32-bit line notes when the WoW64 query gave no answer at all.
    const std::optional<bool> wow64 = system.IsWow64();
    if (wow64.value_or(false)) return text + u", 64-bit; the program runs under WoW64";
    if (programBits == 64) return text + u", 64-bit";
    return text + (wow64 ? u", 32-bit" : u", 32-bit (no WoW64 on this Windows)");
}

struct AudioSearch {
    std::vector<std::u16string> lines;
    // The IDs of the device group's interfaces, each once, in listing order.
    std::vector<VidPid> devices;
};

// Every enumerated interface gets a line, whether or not it is in the group. Only group members
// add their IDs, with duplicates dropped by a linear search. Enumeration stops at the first index
// EnumDevice refuses.
AudioSearch ListAudioInterfaces(DeviceTree& tree, const CDeviceIdMgr& group) {
    AudioSearch search;
    const DeviceList list = tree.OpenPresentInterfaceList(kKsCategoryAudio);
    if (!list) {
        // The list failed to open, so the early return has nothing to close.
        search.lines.push_back(u"the audio interfaces cannot be listed");
        return search;
    }
    for (uint32_t index = 0; tree.EnumDevice(list, index); ++index) {
        const auto hardwareId = ReadHardwareId(tree, list, index);
        if (!hardwareId) {
            search.lines.push_back(u"(a hardware ID that cannot be read)");
            continue;
        }
        const bool ours = IsGroupDevice(*hardwareId, group);
        search.lines.push_back(*hardwareId +
                               (ours ? u": in the device group" : u": not in the device group"));
        const VidPid ids = ParseVidPid(*hardwareId);
        if (ours &&
            std::find(search.devices.begin(), search.devices.end(), ids) == search.devices.end()) {
            search.devices.push_back(ids);
        }
    }
    tree.CloseList(list);
    return search;
}

std::u16string RefusalText(const HidTrial& trial) {
    switch (trial.refusal) {
        case HidRefusal::kNone:
            return u"the device's, taken";
        case HidRefusal::kNamesOtherDevice:
            return u"refused: its path names another device";
        case HidRefusal::kDoesNotOpen:
            return u"refused: it does not open";
        case HidRefusal::kNoAttributes:
            return u"refused: its IDs cannot be read";
        case HidRefusal::kOtherIds:
            return u"refused: it answers as " +
                   IdsText(trial.attributes->vendorId, trial.attributes->productId);
    }
    // Reached only for a refusal value outside the listed ones.
    return {};
}

// Opens the manager with connect rights and the service with query-status rights only. state is
// set only when the service opens, so the caller can tell "not read" apart from a known state. The
// service handle, when open, and the manager are closed before the text returns.
std::u16string ServiceStateText(ServiceManager& services, const std::u16string& name,
                                std::optional<uint32_t>& state) {
    const ServiceHandle manager = services.OpenManager(kScManagerConnect);
    if (!manager) return u"the service manager cannot be opened";
    const ServiceHandle service = services.OpenService(manager, name, kServiceQueryStatus);
    std::u16string text = u"not installed, or not open to this user";
    if (service) {
        state = services.QueryState(service);
        switch (state.value_or(0)) {
            case kServiceStopped:
                text = u"stopped";
                break;
            case kServiceStartPending:
                text = u"starting";
                break;
            case kServiceStopPending:
                text = u"stopping";
                break;
            case kServiceRunning:
                text = u"running";
                break;
            default:
                // The default branch tells an unread state apart from a state number that has no
                // name here.
                text = state ? u"in state " + DecimalText(*state) : u"state unreadable";
        }
        services.Close(service);
    }
    services.Close(manager);
    return text;
}

// The handle is opened only to test the path and is closed at once; nothing is sent through it.
bool PathOpens(IoControl& io, const std::u16string& path) {
    const DeviceHandle handle = io.Open(path);
    if (handle) io.Close(handle);
    return static_cast<bool>(handle);
}

// A 32-bit program on a 64-bit Windows reads the native system folder only with the redirection
// off.
std::u16string DriverFileText(SupportReportPorts& ports, const std::u16string& path) {
    // A failed WoW64 query counts as no WoW64. Both the version read and the existence check run
    // while redirection is off, and it is restored before any text is built.
    const bool wow64 = ports.system.IsWow64().value_or(false);
    void* previousState = nullptr;
    if (wow64) DisableFsRedirection(ports.system, &previousState);
    const std::optional<FileVersion> version = ports.versions.Of(path);
    const bool exists = ports.files.FileExists(path);
    if (wow64) RevertFsRedirection(ports.system, previousState);
    // A file that exists but has no version resource reads "no version".
    if (version) return path + u": version " + DottedVersion(*version);
    return path + (exists ? u": no version" : u": missing");
}

std::u16string UserFileText(FileSystem& files, const std::u16string& path) {
    std::vector<uint8_t> bytes;
    // Reads the whole file to prove that it reads; only its size goes into the report, never its
    // contents.
    switch (files.ReadWholeFile(path, bytes)) {
        case FileReadStatus::Ok:
            return path + u": reads, " + DecimalText(static_cast<long long>(bytes.size())) +
                   u" bytes";
        case FileReadStatus::OpenFailed:
            // FileExists splits a failed open into "missing" and "does not open".
            return path + (files.FileExists(path) ? u": does not open" : u": missing");
        case FileReadStatus::LengthUnknown:
        case FileReadStatus::ReadFailed:
            return path + u": cannot be read";
        case FileReadStatus::TooLarge:
            // The shift by 20 turns the byte cap into MiB; for example, a cap of 1048576 prints 1.
            return path + u": larger than " +
                   DecimalText(static_cast<long long>(kTextFileCap >> 20)) + u" MiB, not read";
    }
    return path;
}

}  // namespace

std::u16string HotkeyResultLine(const HotkeyBinding& binding, std::u16string_view result) {
    // Names the action by its hotkey-section name, so the line matches how the hotkey file spells
    // it.
    return ChordText(binding.chord) + u" (" +
           std::u16string(QuickActionOf(binding.action).configName) + u"): " +
           std::u16string(result);
}

std::u16string_view MachineStateName(MachineState state) {
    switch (state) {
        case MachineState::kNoDevice:
            return u"no device";
        case MachineState::kDeviceWithoutHid:
            return u"device without HID";
        case MachineState::kDriverMissing:
            return u"driver missing";
        case MachineState::kServiceStopped:
            return u"service stopped";
        case MachineState::kAllGood:
            return u"all good";
    }
    // An unlisted state gives an empty name.
    return {};
}

// The body is built first and the head last, because the head's state line depends on every check
// in the body. ports holds only references, so the copy made by passing it by value still uses the
// caller's objects.
SupportReport BuildSupportReport(SupportReportPorts ports, const SupportReportFacts& facts) {
    Lines body;
    body.Add(u"Program: version " +
             (facts.programVersion.empty() ? u"unknown" : facts.programVersion) + u", " +
             DecimalText(facts.programBits) + u"-bit");
    body.Add(WindowsText(ports.system, facts.programBits));
    body.Add(u"Install folder: " + facts.installFolder);

    // installFolder ends with a backslash, so the config file name is appended directly.
    const std::u16string config = facts.installFolder + kAudioConfigFileName;
    CDeviceIdMgr group(ports.files);
    // Any result other than kGroupLoaded is printed as its code. The group, loaded or not, is
    // still used to sort the audio interfaces.
    const int loaded = group.LoadGroup(config, kUsbGroupSection);
    body.Add(u"Device group [" + std::u16string(kUsbGroupSection) + u"] of " + config +
             (loaded == kGroupLoaded ? u": loaded" : u": not loaded, code " + DecimalText(loaded)));

    body.Add(u"Audio interfaces:");
    const AudioSearch audio = ListAudioInterfaces(ports.tree, group);
    body.Items(audio.lines);

    // As the panel takes it: the first whose HID interface is there too, past a removed device's
    // audio entry that stays listed.
    VidPid ids = audio.devices.empty() ? VidPid{} : audio.devices.front();
    // ids stays on the first group device unless a later device's HID interface is taken, so the
    // driver path below is tried even when no HID interface was taken.
    bool hidTaken = false;
    if (audio.devices.empty()) {
        body.Add(u"HID interfaces: not tried, no audio interface is in the device group");
    }
    for (const VidPid& device : audio.devices) {
        body.Add(u"HID interfaces, looking for " + IdsText(device.vendorId, device.productId) +
                 u":");
        // Each device gets a fresh HidChannel over the same HID bus.
        HidChannel hid(ports.hid);
        const auto trials = hid.TryEveryInterface(device.vendorId, device.productId);
        std::vector<std::u16string> lines;
        if (!trials) lines.push_back(u"the HID interfaces cannot be listed");
        // A list that could not be read loops over nothing, leaving only the line that says so.
        for (const HidTrial& trial : trials.value_or(std::vector<HidTrial>{})) {
            lines.push_back(trial.path + u": " + RefusalText(trial));
            hidTaken = hidTaken || trial.refusal == HidRefusal::kNone;
        }
        body.Items(lines);
        // The search stops at the first device with a taken HID interface; later devices are not
        // tried.
        if (hidTaken) {
            ids = device;
            break;
        }
    }

    std::optional<uint32_t> driverState;
    body.Add(u"Filter driver " + std::u16string(kFilterDriverName) + u": " +
             ServiceStateText(ports.services, kFilterDriverName, driverState));
    // The control device is tried whether or not any device was found.
    body.Item(std::u16string(kDriverControlDevicePath) +
              (PathOpens(ports.io, kDriverControlDevicePath) ? u": opens, the driver runs"
                                                             : u": does not open"));
    // Without an audio device, driverOpens stays false, but the state below picks kNoDevice before
    // it looks at the driver.
    bool driverOpens = false;
    if (!audio.devices.empty()) {
        const std::u16string path = FormatDriverDevicePath(ids.vendorId, ids.productId);
        driverOpens = PathOpens(ports.io, path);
        body.Item(path + (driverOpens ? u": opens" : u": does not open"));
    }

    // systemFolder ends with a backslash, so this gives "...\drivers\" followed by the driver's
    // name and ".sys".
    body.Item(
        DriverFileText(ports, facts.systemFolder + u"drivers\\" + kFilterDriverName + u".sys"));

    std::optional<uint32_t> serviceState;
    body.Add(u"Device service " + std::u16string(kDeviceServiceName) + u": " +
             ServiceStateText(ports.services, kDeviceServiceName, serviceState));

    body.Add(u"User files:");
    std::vector<std::u16string> files;
    for (const std::u16string& path : facts.userFiles) {
        files.push_back(UserFileText(ports.files, path));
    }
    body.Items(files);
    body.Add(u"Skin: " + facts.skin);
    body.Add(u"Language: " + facts.language);
    body.Add(u"Hotkeys:");
    body.Items(facts.hotkeys);
    body.Add(u"Failed system calls, oldest first:");
    body.Items(facts.failedCalls);

    SupportReport report;
    // The first failing check decides the state. An unread device-service state also differs from
    // kServiceRunning, so a device with its HID interface and driver but an unreadable service
    // gives kServiceStopped.
    if (audio.devices.empty()) {
        report.state = MachineState::kNoDevice;
    } else if (!hidTaken) {
        report.state = MachineState::kDeviceWithoutHid;
    } else if (!driverOpens) {
        report.state = MachineState::kDriverMissing;
    } else if (serviceState != kServiceRunning) {
        report.state = MachineState::kServiceStopped;
    } else {
        report.state = MachineState::kAllGood;
    }
    Lines head;
    head.Add(u"Tonedeck support report");
    head.Add(u"State: " + std::u16string(MachineStateName(report.state)));
    // Head and body are redacted together, with a redaction read from the same system port at this
    // moment.
    report.text = RedactReport(head.Take() + body.Take(), RedactionOf(ports.system));
    return report;
}

}  // namespace tonedeck
