/*
 * Builds and changes the simulated device population. The Add methods assemble units, their nodes
 * and both spellings of each interface path. Plug, PlugHidOnly and Unplug flip presence and queue
 * device-change notices that TakeNotices drains, and ChangeState models restarts that decide
 * whether the filter runs. A handle table maps issued values to OpenHandle records, and Live
 * checks kind, generation and presence so replugs kill old handles. Units live behind unique_ptr
 * in units_, identified by position, and a map from upper-cased HID path lets opens find them by
 * name.
 */
#include "platform/sim/sim_device_world.h"

#include <stdexcept>

#include "common/text.h"

namespace tonedeck {

namespace {

std::u16string Hex4(uint16_t value) { return HexText(value, 4); }

// "\\?\HID#VID_0C76&PID_161B&MI_02#7&1A2B3C4D&0&0000#{guid}": the listing spells the device
// part in lower case, the notices in upper case; the class GUID is lower case in both.
struct InterfacePaths {
    std::u16string listed;
    std::u16string notice;
};

// The instance is case-folded along with the bus and device parts. The suffix, such as "\\global"
// for audio, follows the lower-cased GUID unchanged in both spellings.
InterfacePaths MakePaths(std::u16string_view bus, std::u16string_view device,
                         std::u16string_view instance, const Guid& interfaceClass,
                         std::u16string_view suffix) {
    const std::u16string middle = std::u16string(bus) + u"#" + std::u16string(device) + u"#7&" +
                                  std::u16string(instance) + u"&0&0000#";
    const std::u16string tail = AsciiLower(FormatGuid(interfaceClass)) + std::u16string(suffix);
    return {u"\\\\?\\" + AsciiLower(middle) + tail, u"\\\\?\\" + AsciiUpper(middle) + tail};
}

}  // namespace

// The ports are constructed first and only keep the reference, so no other part of the world is
// used yet.
SimDeviceWorld::SimDeviceWorld() : hidBus_(*this), deviceTree_(*this), ioControl_(*this) {}

// Nodes go in a fixed order: audio (0), extension (1), HID (2). The listing, ChangeState,
// DriverRuns and ExtensionNode all rely on index 1 being the extension node.
int SimDeviceWorld::AddSoundDevice(const SoundDeviceOptions& options) {
    auto unit = std::make_unique<Unit>();
    const std::u16string ids =
        u"VID_" + Hex4(options.vendorId) + u"&PID_" + Hex4(options.productId);

    SimDeviceNode audio;
    audio.instanceId = u"USB\\" + ids + u"&MI_00\\7&" + options.instance + u"&0&0000";
    // The first hardware ID is the option's override if one is given, otherwise the REV_0100 form.
    // The plain MI_00 form always follows.
    audio.hardwareIds = {options.audioHardwareId.empty() ? u"USB\\" + ids + u"&REV_0100&MI_00"
                                                         : options.audioHardwareId,
                         u"USB\\" + ids + u"&MI_00"};
    audio.interfaceClasses = {kKsCategoryAudio};
    // Only the listed spelling is kept for the audio and extension nodes. Unplug and Plug
    // upper-case it for their notices.
    audio.interfacePath =
        MakePaths(u"USB", ids + u"&MI_00", options.instance, kKsCategoryAudio, u"\\global").listed;
    audio.present = true;

    SimDeviceNode extension;
    extension.instanceId = u"USB\\" + ids + u"&MI_03\\7&" + options.instance + u"&0&0003";
    extension.hardwareIds = {u"USB\\" + ids + u"&REV_0100&MI_03", u"USB\\" + ids + u"&MI_03"};
    extension.interfaceClasses = {kKsCategoryAudio};
    extension.interfacePath =
        MakePaths(u"USB", ids + u"&MI_03", options.instance, kKsCategoryAudio, u"\\global").listed;
    extension.present = true;

    const InterfacePaths hidPaths =
        MakePaths(u"HID", ids + u"&MI_02", options.instance, kGuidDevInterfaceHid, u"");
    SimDeviceNode hidNode;
    hidNode.instanceId = u"HID\\" + ids + u"&MI_02\\8&" + options.instance + u"&0&0000";
    hidNode.hardwareIds = {u"HID\\" + ids + u"&REV_0100&MI_02", u"HID\\" + ids + u"&MI_02"};
    hidNode.interfaceClasses = {kGuidDevInterfaceHid};
    hidNode.interfacePath = hidPaths.listed;
    hidNode.present = true;

    // The nodes are copied in, so later edits go through Node, AudioNode or ExtensionNode.
    unit->nodes = {audio, extension, hidNode};
    // The HID node's interfacePath equals hid.path, which is how Plug, PlugHidOnly and Unplug
    // recognise it.
    unit->hid.path = hidPaths.listed;
    unit->hid.noticePath = hidPaths.notice;
    unit->hid.vendorId = options.vendorId;
    unit->hid.productId = options.productId;
    unit->hid.opens = options.hidOpens;
    unit->hid.present = true;
    // A running filter was attached through the extension node's lower filters.
    if (options.filterRunning) unit->nodes[1].lowerFilters = std::vector{filterServiceName};
    // Every sound device gets firmware. Its presence is what marks a unit as a sound device in
    // DriverRuns, ChangeState and the node accessors.
    unit->firmware = std::make_unique<SimSoundFirmware>();
    unit->filterRunning = options.filterRunning;
    unit->extensionListedAsAudio = options.extensionListedAsAudio;
    units_.push_back(std::move(unit));
    // Indexed before returning, so Open finds the unit by path at once. The returned position is
    // the unit's id.
    IndexHidPath(units_.size() - 1);
    return static_cast<int>(units_.size() - 1);
}

int SimDeviceWorld::AddHidDevice(const HidDeviceOptions& options) {
    auto unit = std::make_unique<Unit>();
    // A non-empty deviceName replaces the VID/PID form, so the path need not reflect vendorId and
    // productId.
    const std::u16string ids = !options.deviceName.empty() ? options.deviceName
                                                           : u"VID_" + Hex4(options.vendorId) +
                                                                 u"&PID_" + Hex4(options.productId);
    const InterfacePaths paths =
        MakePaths(u"HID", ids, options.instance, kGuidDevInterfaceHid, u"");
    SimDeviceNode node;
    node.instanceId = u"HID\\" + ids + u"\\7&" + options.instance + u"&0&0000";
    node.hardwareIds = {u"HID\\" + ids};
    node.interfaceClasses = {kGuidDevInterfaceHid};
    node.interfacePath = paths.listed;
    node.present = true;
    unit->nodes = {node};
    unit->hid.path = paths.listed;
    unit->hid.noticePath = paths.notice;
    unit->hid.vendorId = options.vendorId;
    unit->hid.productId = options.productId;
    unit->hid.opens = options.opens;
    // GetCaps reports these lengths, since plain HID units have no firmware.
    unit->hid.outputReportLength = options.outputReportLength;
    unit->hid.inputReportLength = options.inputReportLength;
    unit->hid.present = true;
    units_.push_back(std::move(unit));
    IndexHidPath(units_.size() - 1);
    return static_cast<int>(units_.size() - 1);
}

// The unit has no HID interface or firmware. Its empty hid.path is skipped by IndexHidPath, so the
// unit shows up only in device-tree lists.
int SimDeviceWorld::AddDeviceNode(const SimDeviceNode& node) {
    auto unit = std::make_unique<Unit>();
    unit->nodes = {node};
    units_.push_back(std::move(unit));
    IndexHidPath(units_.size() - 1);
    return static_cast<int>(units_.size() - 1);
}

SimDeviceNode& SimDeviceWorld::Node(int unit, std::size_t index) {
    return At(unit).nodes.at(index);
}

// The request is always recorded. Only a sound device's extension node affects the filter: a
// disable stops it, and any other change stops it and starts it again only if a lower filter names
// filterServiceName, ignoring case.
void SimDeviceWorld::ChangeState(int unit, std::size_t node, DeviceStateChange change) {
    Unit& u = At(unit);
    SimDeviceNode& device = u.nodes.at(node);
    device.stateChanges.push_back(change);
    if (!u.firmware || node != 1) return;
    if (change == DeviceStateChange::kDisable) {
        u.filterRunning = false;
        return;
    }
    u.filterRunning = false;
    if (device.lowerFilters) {
        for (const std::u16string& filter : *device.lowerFilters) {
            if (EqualsIgnoreCase(filter, filterServiceName)) u.filterRunning = true;
        }
    }
}

// A negative or too-large id throws std::out_of_range instead of indexing past units_.
SimDeviceWorld::Unit& SimDeviceWorld::At(int unit) {
    if (unit < 0 || static_cast<std::size_t>(unit) >= units_.size()) {
        throw std::out_of_range("no such simulated device");
    }
    return *units_[static_cast<std::size_t>(unit)];
}

// Each notice is a device-interface record and stays queued until TakeNotices.
void SimDeviceWorld::Notice(uint32_t event, const Guid& interfaceClass,
                            const std::u16string& path) {
    DeviceChange change;
    change.event = event;
    change.hasRecord = true;
    change.deviceType = kDbtDevTypDeviceInterface;
    change.interfaceClass = interfaceClass;
    change.path = path;
    notices_.push_back(change);
}

// Present nodes with an interface class, other than the HID node, each send a notice with the
// upper-cased path. The HID interface follows with its stored notice spelling. Parts already
// absent send nothing, so a second Unplug is silent. The generation is not changed here.
void SimDeviceWorld::Unplug(int unit) {
    Unit& u = At(unit);
    for (SimDeviceNode& node : u.nodes) {
        if (!node.present) continue;
        node.present = false;
        if (node.interfaceClasses.empty() || node.interfacePath == u.hid.path) continue;
        Notice(kDbtDeviceRemoveComplete, node.interfaceClasses.front(),
               AsciiUpper(node.interfacePath));
    }
    if (u.hid.present) {
        u.hid.present = false;
        Notice(kDbtDeviceRemoveComplete, kGuidDevInterfaceHid, u.hid.noticePath);
    }
}

// Returns early when the HID interface is present. Plug after PlugHidOnly therefore neither bumps
// the generation again nor repeats the HID notice.
void SimDeviceWorld::PlugHidOnly(int unit) {
    Unit& u = At(unit);
    if (u.hid.present) return;
    // Bumping the generation makes every handle issued before the unplug fail in Live.
    ++u.generation;
    if (u.firmware) u.firmware->PowerOn();
    u.hid.present = true;
    for (SimDeviceNode& node : u.nodes) {
        if (node.interfacePath == u.hid.path) node.present = true;
    }
    Notice(kDbtDeviceArrival, kGuidDevInterfaceHid, u.hid.noticePath);
}

void SimDeviceWorld::Plug(int unit) {
    Unit& u = At(unit);
    for (SimDeviceNode& node : u.nodes) {
        // Non-HID nodes arrive first with their notices, and the HID part is left to PlugHidOnly.
        if (node.present || node.interfacePath == u.hid.path) continue;
        node.present = true;
        Notice(kDbtDeviceArrival, node.interfaceClasses.front(), AsciiUpper(node.interfacePath));
    }
    PlugHidOnly(unit);
}

// The swap hands over the queue and leaves it empty, so each notice is taken only once.
std::vector<DeviceChange> SimDeviceWorld::TakeNotices() {
    std::vector<DeviceChange> taken;
    taken.swap(notices_);
    return taken;
}

SimSoundFirmware& SimDeviceWorld::Firmware(int unit) {
    Unit& u = At(unit);
    // Only units from AddSoundDevice have firmware; others throw std::logic_error.
    if (!u.firmware) throw std::logic_error("not a simulated sound device");
    return *u.firmware;
}

SimHidInterface& SimDeviceWorld::Hid(int unit) { return At(unit).hid; }

SimDeviceNode& SimDeviceWorld::AudioNode(int unit) {
    Unit& u = At(unit);
    if (!u.firmware) throw std::logic_error("not a simulated sound device");
    return u.nodes[0];
}

SimDeviceNode& SimDeviceWorld::ExtensionNode(int unit) {
    Unit& u = At(unit);
    if (!u.firmware) throw std::logic_error("not a simulated sound device");
    return u.nodes[1];
}

// Sets the flag directly. No state change is recorded and the lower filters are not consulted.
void SimDeviceWorld::SetFilterRunning(int unit, bool running) { At(unit).filterRunning = running; }

uint64_t SimDeviceWorld::Issue(OpenHandle handle) {
    const uint64_t value = nextHandle_;
    nextHandle_ += 4;  // like kernel handles: never 0, never reused while the world lives
    // Example: values go 0x100, 0x104, 0x108. List handles take values too, but only device
    // handles count toward OpenedHandleTotal.
    if (handle.kind != HandleKind::kList) ++openedTotal_;
    handles_.emplace(value, std::move(handle));
    return value;
}

bool SimDeviceWorld::Release(uint64_t value, HandleKind kind) {
    const auto it = handles_.find(value);
    // A value of the wrong kind counts as a bad close and leaves that handle open.
    if (it == handles_.end() || it->second.kind != kind) {
        ++badCloses_;
        return false;
    }
    handles_.erase(it);
    return true;
}

void SimDeviceWorld::IndexHidPath(std::size_t unit) {
    const std::u16string& path = units_[unit]->hid.path;
    // Units without a HID path are not indexed. Paths equal apart from case share one entry, in
    // add order.
    if (!path.empty()) unitsByHidPath_[AsciiUpper(path)].push_back(unit);
}

// Example: a countdown of 2 lets two reports through (2→1, 1→0). The third finds 0, clears the
// countdown, unplugs the unit and fails.
bool SimDeviceWorld::PulledBeforeReport(const Unit& unit) {
    // Most devices never vanish: no search through the others for them.
    if (!unit.hid.vanishAfterReports) return false;
    for (std::size_t i = 0; i < units_.size(); ++i) {
        auto& countdown = units_[i]->hid.vanishAfterReports;
        // The scan is needed to find the unit's position, which Unplug takes.
        if (units_[i].get() != &unit || !countdown) continue;
        if (*countdown > 0) {
            --*countdown;
            return false;
        }
        // Cleared before Unplug so the device vanishes only once.
        countdown.reset();
        Unplug(static_cast<int>(i));
        return true;
    }
    return false;
}

// The generation check catches replugs, and the presence check catches an unplug not yet followed
// by a plug. Driver handles also die once DriverRuns turns false.
SimDeviceWorld::Unit* SimDeviceWorld::Live(uint64_t value, HandleKind kind) {
    const auto it = handles_.find(value);
    if (it == handles_.end() || it->second.kind != kind) return nullptr;
    Unit& unit = At(it->second.unit);
    if (unit.generation != it->second.generation) return nullptr;
    if (kind == HandleKind::kHid && !unit.hid.present) return nullptr;
    if (kind == HandleKind::kDriver && !unit.DriverRuns()) return nullptr;
    return &unit;
}

std::size_t SimDeviceWorld::OpenHandleCount() const {
    std::size_t count = 0;
    // Lists are excluded here; OpenListCount is the remainder.
    for (const auto& [value, handle] : handles_) count += handle.kind != HandleKind::kList;
    return count;
}

std::size_t SimDeviceWorld::OpenListCount() const { return handles_.size() - OpenHandleCount(); }

}  // namespace tonedeck
