/*
 * Implements the HID bus, device tree and I/O control ports over one shared SimDeviceWorld, which
 * each class reaches through a reference and, as a friend, through its private tables. Opens and
 * new lists go through the world's Issue, and closes go through Release. Each HID or driver call
 * that uses an open handle, apart from Close, first asks Live, so a closed handle, a replugged
 * device or a stopped filter makes it fail. A device list is a snapshot of (unit, node) pairs
 * taken when it is opened, and later calls index into that snapshot. Report calls can unplug a
 * unit partway through via PulledBeforeReport, which queues removal notices.
 */
#include "platform/sim/sim_device_ports.h"

#include <algorithm>

#include "common/text.h"
#include "platform/sim/sim_device_world.h"

namespace tonedeck {

namespace {

// A list of strings as the registry stores it: UTF-16LE, each string ended, an empty one last.
std::vector<uint8_t> MultiStringBytes(const std::vector<std::u16string>& strings) {
    // Example: {u"AB"} gives 41 00 42 00 00 00 00 00, which is two code units, the string's
    // terminator, then the list's terminator. An empty input gives only the final 00 00.
    std::vector<uint8_t> bytes;
    auto put = [&bytes](char16_t c) {
        // Low byte first, then high byte: each code unit is written little-endian.
        bytes.push_back(static_cast<uint8_t>(c & 0xFF));
        bytes.push_back(static_cast<uint8_t>(c >> 8));
    };
    for (const std::u16string& text : strings) {
        for (char16_t c : text) put(c);
        put(0);
    }
    put(0);
    return bytes;
}

}  // namespace

// --- HID -------------------------------------------------------------------------------------

std::optional<std::vector<std::u16string>> SimHidBus::ListInterfacePaths() {
    // The switch set by FailHidListing makes the listing fail outright, which is distinct from an
    // empty list.
    if (world_.failHidListing_) return std::nullopt;
    std::vector<std::u16string> paths;
    // Paths come in unit-add order. Only units whose HID interface is present are listed, so an
    // unplugged unit drops out here.
    for (const auto& unit : world_.units_) {
        if (unit->hid.present) paths.push_back(unit->hid.path);
    }
    return paths;
}

DeviceHandle SimHidBus::Open(const std::u16string& path) {
    // The lookup ignores case because IndexHidPath keys by upper case. Several units may share one
    // path, and they are tried in add order.
    const auto named = world_.unitsByHidPath_.find(AsciiUpper(path));
    if (named == world_.unitsByHidPath_.end()) return {};
    for (const std::size_t i : named->second) {
        auto& unit = *world_.units_[i];
        // Units with this path whose HID interface is gone are skipped, so a later unit with the
        // same path can answer.
        if (!unit.hid.present) continue;
        // The flag works once: it is cleared before Unplug, so the next open behaves normally.
        // Unplug queues removal notices, and this open returns an empty handle.
        if (unit.hid.vanishesOnOpen) {
            unit.hid.vanishesOnOpen = false;
            world_.Unplug(static_cast<int>(i));
            return {};
        }
        // The first present unit decides. If it refuses to open, later units with the same path
        // are not tried.
        if (!unit.hid.opens) return {};
        SimDeviceWorld::OpenHandle handle;
        handle.kind = SimDeviceWorld::HandleKind::kHid;
        handle.unit = static_cast<int>(i);
        // The generation is captured so that Live rejects this handle after PlugHidOnly bumps it.
        handle.generation = unit.generation;
        // The caller's spelling of the path is kept, not the upper-cased key.
        handle.path = path;
        return DeviceHandle(world_.Issue(std::move(handle)));
    }
    return {};
}

void SimHidBus::Close(DeviceHandle handle) {
    // Release counts an unknown value or a handle of another kind as a bad close instead of
    // raising an error.
    world_.Release(handle.value(), SimDeviceWorld::HandleKind::kHid);
}

std::optional<HidAttributes> SimHidBus::GetAttributes(DeviceHandle handle) {
    // Null when the handle is closed, is of another kind, predates a replug, or its HID interface
    // is no longer present.
    const auto* unit = world_.Live(handle.value(), SimDeviceWorld::HandleKind::kHid);
    if (!unit || unit->hid.attributesFail) return std::nullopt;
    return HidAttributes{unit->hid.vendorId, unit->hid.productId, unit->hid.versionNumber};
}

std::optional<HidCaps> SimHidBus::GetCaps(DeviceHandle handle) {
    const auto* unit = world_.Live(handle.value(), SimDeviceWorld::HandleKind::kHid);
    if (!unit || unit->hid.capsFail) return std::nullopt;
    // A sound device takes its lengths from its firmware. A plain HID device uses the lengths
    // stored when it was added.
    if (unit->firmware) {
        return HidCaps{unit->firmware->inputReportLength(), unit->firmware->outputReportLength()};
    }
    return HidCaps{unit->hid.inputReportLength, unit->hid.outputReportLength};
}

bool SimHidBus::SetOutputReport(DeviceHandle handle, std::span<const uint8_t> report) {
    auto* unit = world_.Live(handle.value(), SimDeviceWorld::HandleKind::kHid);
    // Units without firmware refuse reports before the countdown is touched. PulledBeforeReport
    // runs before the firmware sees the report, so the report that finds the countdown at zero
    // fails and never arrives.
    if (!unit || !unit->firmware || world_.PulledBeforeReport(*unit)) return false;
    return unit->firmware->HandleOutputReport(report);
}

bool SimHidBus::GetInputReport(DeviceHandle handle, std::span<uint8_t> report) {
    auto* unit = world_.Live(handle.value(), SimDeviceWorld::HandleKind::kHid);
    if (!unit || !unit->firmware || world_.PulledBeforeReport(*unit)) return false;
    return unit->firmware->ProduceInputReport(report);
}

// --- Device tree -----------------------------------------------------------------------------

DeviceList SimDeviceTree::OpenPresentInterfaceList(const Guid& interfaceClass) {
    // With lists failing, an empty DeviceList is returned and no handle is issued.
    if (world_.failLists_) return {};
    SimDeviceWorld::OpenHandle list;
    list.kind = SimDeviceWorld::HandleKind::kList;
    for (std::size_t u = 0; u < world_.units_.size(); ++u) {
        const auto& unit = *world_.units_[u];
        for (std::size_t n = 0; n < unit.nodes.size(); ++n) {
            const SimDeviceNode& node = unit.nodes[n];
            if (!node.present) continue;
            const bool exposes =
                std::find(node.interfaceClasses.begin(), node.interfaceClasses.end(),
                          interfaceClass) != node.interfaceClasses.end();
            // Node 1 of a sound device is its audio-extension node. It exposes the audio category
            // but stays out unless the unit was added with extensionListedAsAudio.
            const bool hiddenExtension = unit.firmware && n == 1 && !unit.extensionListedAsAudio;
            if (exposes && !hiddenExtension) list.listed.emplace_back(static_cast<int>(u), n);
        }
    }
    // List handles share the counter with device handles but are not counted in OpenedHandleTotal.
    return DeviceList(world_.Issue(std::move(list)));
}

void SimDeviceTree::CloseList(DeviceList list) {
    world_.Release(list.value(), SimDeviceWorld::HandleKind::kList);
}

bool SimDeviceTree::EnumDevice(DeviceList list, uint32_t index) {
    // There is no Live check here, so a list keeps enumerating its snapshot after units are
    // unplugged. A closed value or a HID or driver handle enumerates nothing.
    const auto it = world_.handles_.find(list.value());
    if (it == world_.handles_.end() || it->second.kind != SimDeviceWorld::HandleKind::kList) {
        return false;
    }
    // Indexes are zero-based, so callers loop from 0 until this returns false.
    return index < it->second.listed.size();
}

PropertyRead SimDeviceTree::GetDeviceProperty(DeviceList list, uint32_t index,
                                              DeviceProperty property, std::span<uint8_t> buffer) {
    // An index past the end reports kErrorNoMoreItems, the usual end-of-enumeration signal.
    if (!EnumDevice(list, index)) return {false, kErrorNoMoreItems, 0};
    const auto [unit, node] = world_.handles_.at(list.value()).listed[index];
    const SimDeviceNode& device = world_.At(unit).nodes[node];
    // Lower filters: an absent property fails with kErrorInvalidData. A buffer that is too small,
    // including an empty one used as a size probe, fails with kErrorInsufficientBuffer and the
    // needed size. Otherwise the bytes are returned with the node's stored type.
    if (property == DeviceProperty::kLowerFilters) {
        if (!device.lowerFilters) return {false, kErrorInvalidData, 0};
        const std::vector<uint8_t> bytes = MultiStringBytes(*device.lowerFilters);
        const auto size = static_cast<uint32_t>(bytes.size());
        if (buffer.size() < bytes.size()) return {false, kErrorInsufficientBuffer, size};
        std::copy(bytes.begin(), bytes.end(), buffer.begin());
        return {true, 0, size, device.lowerFiltersType};
    }

    // Every other property is answered from the hardware IDs. kMissing and kZeroSize fail before
    // any size is known. kReadFails lets the size probe report the size and fails only the read
    // into a large enough buffer.
    switch (device.hardwareIdFault) {
        case HardwareIdFault::kMissing:
            return {false, kErrorInvalidData, 0};
        case HardwareIdFault::kZeroSize:
            return {false, kErrorInsufficientBuffer, 0};
        default:
            break;
    }
    // An empty ID list is treated like a missing property, not as a two-byte empty multi-string.
    if (device.hardwareIds.empty()) return {false, kErrorInvalidData, 0};
    const std::vector<uint8_t> bytes = MultiStringBytes(device.hardwareIds);
    const auto size = static_cast<uint32_t>(bytes.size());
    // Example: IDs {"AB"} need 8 bytes. A 0-byte probe gets kErrorInsufficientBuffer with size 8,
    // and an 8-byte buffer then gets the data.
    if (buffer.size() < bytes.size()) return {false, kErrorInsufficientBuffer, size};
    if (device.hardwareIdFault == HardwareIdFault::kReadFails) {
        return {false, kErrorInvalidData, 0};
    }
    std::copy(bytes.begin(), bytes.end(), buffer.begin());
    // The type is the same value that SimDeviceNode uses as its lower-filter default.
    return {true, 0, size, 7};
}

// The class GUID is ignored. Every node of every unit is listed, including a hidden extension
// node, and presentOnly drops nodes that are absent.
DeviceList SimDeviceTree::OpenAllClassesList(const Guid& /*classGuid*/, bool presentOnly) {
    if (world_.failLists_) return {};
    SimDeviceWorld::OpenHandle list;
    list.kind = SimDeviceWorld::HandleKind::kList;
    for (std::size_t u = 0; u < world_.units_.size(); ++u) {
        const auto& nodes = world_.units_[u]->nodes;
        for (std::size_t n = 0; n < nodes.size(); ++n) {
            if (nodes[n].present || !presentOnly) list.listed.emplace_back(static_cast<int>(u), n);
        }
    }
    return DeviceList(world_.Issue(std::move(list)));
}

// Resolves a list and index through the snapshot to the world's node, or null past the end.
SimDeviceNode* SimDeviceTree::Listed(DeviceList list, uint32_t index) {
    if (!EnumDevice(list, index)) return nullptr;
    const auto [unit, node] = world_.handles_.at(list.value()).listed[index];
    return &world_.At(unit).nodes[node];
}

bool SimDeviceTree::RemoveDeviceProperty(DeviceList list, uint32_t index, DeviceProperty property) {
    SimDeviceNode* device = Listed(list, index);
    // Only the lower-filter property can be removed. Once reset, later reads of it fail with
    // kErrorInvalidData, and removing it again still returns true.
    if (!device || property != DeviceProperty::kLowerFilters) return false;
    device->lowerFilters.reset();
    return true;
}

bool SimDeviceTree::ChangeDeviceState(DeviceList list, uint32_t index, DeviceStateChange change) {
    SimDeviceNode* device = Listed(list, index);
    // Absent nodes and nodes flagged stateChangeFails reject the change without recording it.
    if (!device || device->stateChangeFails || !device->present) return false;
    const auto [unit, node] = world_.handles_.at(list.value()).listed[index];
    // ChangeState records the request. For a sound device's extension node, it also decides
    // whether the filter runs afterward.
    world_.ChangeState(unit, node, change);
    return true;
}

std::optional<bool> SimDeviceTree::NeedsReboot(DeviceList list, uint32_t index) {
    SimDeviceNode* device = Listed(list, index);
    if (!device || device->installParamsFail) return std::nullopt;
    // A reboot is reported only when the node is set to need one and at least one state change has
    // been recorded on it.
    return device->needsRebootAfterChange && !device->stateChanges.empty();
}

// --- I/O control -----------------------------------------------------------------------------

DeviceHandle SimIoControl::Open(const std::u16string& path) {
    // Paths compare ignoring case. The control-device path opens the first unit whose driver runs,
    // while a device path opens only the unit whose vendor and product IDs produce it.
    const std::u16string wanted = AsciiUpper(path);
    const bool control = wanted == AsciiUpper(SimFilterDriver::ControlDevicePath());
    for (std::size_t i = 0; i < world_.units_.size(); ++i) {
        const auto& unit = *world_.units_[i];
        // DriverRuns is false without firmware, with the filter stopped, or with the extension
        // node absent. In those cases the unit cannot be opened here.
        if (!unit.DriverRuns()) continue;
        if (!control && wanted != AsciiUpper(SimFilterDriver::DevicePath(unit.hid.vendorId,
                                                                         unit.hid.productId))) {
            continue;
        }
        SimDeviceWorld::OpenHandle handle;
        handle.kind = SimDeviceWorld::HandleKind::kDriver;
        handle.unit = static_cast<int>(i);
        handle.generation = unit.generation;
        // Control passes this stored path to the filter driver with each request.
        handle.path = path;
        return DeviceHandle(world_.Issue(std::move(handle)));
    }
    return {};
}

void SimIoControl::Close(DeviceHandle handle) {
    world_.Release(handle.value(), SimDeviceWorld::HandleKind::kDriver);
}

bool SimIoControl::Control(DeviceHandle handle, uint32_t code, std::span<const uint8_t> input,
                           std::span<uint8_t> output, uint32_t& bytesReturned) {
    // Zeroed first, so a failed call never leaves a stale count.
    bytesReturned = 0;
    // Fails once the handle is closed, the unit was replugged, or its driver stopped running.
    if (!world_.Live(handle.value(), SimDeviceWorld::HandleKind::kDriver)) return false;
    const std::u16string& path = world_.handles_.at(handle.value()).path;
    // Every unit's requests go to the single driver_ that the world owns, together with the path
    // the handle was opened with.
    return world_.driver_.Handle(path, code, input, output, bytesReturned);
}

}  // namespace tonedeck
