#include "panel/device/device_presence.h"

#include <algorithm>
#include <vector>

#include "common/device_id_mgr.h"
#include "panel/device/hid_path.h"

namespace tonedeck {

namespace {

// The first string of a list of strings; unterminated data ends at the buffer's end.
std::u16string FirstString(std::span<const uint8_t> bytes) {
    std::u16string text;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const char16_t c = static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
        if (c == 0) break;
        text += c;
    }
    return text;
}

}  // namespace

std::optional<std::u16string> ReadHardwareId(DeviceTree& tree, DeviceList list, uint32_t index) {
    const PropertyRead probe = tree.GetDeviceProperty(list, index, DeviceProperty::kHardwareId, {});
    if (probe.ok || probe.lastError != DeviceTree::kErrorInsufficientBuffer ||
        probe.requiredSize == 0) {
        return std::nullopt;
    }
    std::vector<uint8_t> buffer(probe.requiredSize, 0);
    const PropertyRead read =
        tree.GetDeviceProperty(list, index, DeviceProperty::kHardwareId, buffer);
    if (!read.ok) return std::nullopt;
    return FirstString(buffer);
}

bool IsGroupDevice(const std::u16string& hardwareId, const CDeviceIdMgr& group) {
    return hardwareId.size() == kHardwareIdLength && group.Matches(hardwareId);
}

AudioDeviceSearch FindAudioDevice(DeviceTree& tree, const CDeviceIdMgr& group) {
    const OwnedDeviceList list(tree, tree.OpenPresentInterfaceList(kKsCategoryAudio));
    if (!list) return {true, {}};
    AudioDeviceSearch search;
    for (uint32_t index = 0; tree.EnumDevice(list, index); ++index) {
        const auto hardwareId = ReadHardwareId(tree, list, index);
        if (hardwareId && IsGroupDevice(*hardwareId, group)) {
            search.found = true;
            search.hardwareIds.push_back(*hardwareId);
        }
    }
    return search;
}

VidPid ParseVidPid(std::u16string_view text) {
    const PathIds ids = ReadPathIds(text);
    return {ids.vendorId.value_or(0), ids.productId.value_or(0)};
}

DevicePresence::DevicePresence(Ports ports, std::u16string appDir)
    : ports_(ports), appDir_(std::move(appDir)) {}

DevicePresence::~DevicePresence() = default;

void DevicePresence::DetectDevice(DetectMode mode) {
    const bool reconnecting = mode == DetectMode::kReconnection;
    CDeviceIdMgr group(ports_.files);
    group.LoadGroup(appDir_ + u"AudioConfig.cfg",
                    kUsbGroupSection);  // a failed load matches nothing

    const AudioDeviceSearch search = FindAudioDevice(ports_.tree, group);
    if (reconnecting && !search.found) return;

    // The device is the first of the group whose HID interface is there too: a removed device's
    // audio entry that stays listed is passed by. Without a hardware ID there are no IDs to
    // confirm: an HID device that happens to carry vendor 0 and product 0 must not pass for the
    // sound device.
    OwnedHidHandle handle;
    ids_ = search.hardwareIds.empty() ? VidPid{} : ParseVidPid(search.hardwareIds.front());
    std::vector<VidPid> tried;
    for (const std::u16string& hardwareId : search.hardwareIds) {
        const VidPid ids = ParseVidPid(hardwareId);
        if (std::find(tried.begin(), tried.end(), ids) != tried.end()) continue;
        tried.push_back(ids);
        handle = ports_.hid.OpenHidDevice(ids.vendorId, ids.productId);
        if (handle) {
            ids_ = ids;
            break;
        }
    }
    // A detection while the marker is still held replaces it instead of leaking it.
    presenceHandle_ = std::move(handle);

    if (presenceHandle_) {
        identity_ = DeviceIdentity{ids_.vendorId, ids_.productId,
                                   InstanceOfHidPath(ports_.hid.FoundPath())};
        ports_.listener.DeviceIdentified(*identity_, mode);
        ports_.timer.Stop();
        ports_.listener.ShowDeviceLabel(true);
        devicePresent_ = true;
        ports_.listener.SetDevicePresent(true);
        if (reconnecting) ports_.listener.ApplyLedOnArrival();
        ports_.driver.SetDriverDevice(ids_.vendorId, ids_.productId);
    } else {
        ports_.timer.Start();
        ports_.listener.ShowDeviceLabel(false);
        devicePresent_ = false;
        ports_.listener.SetDevicePresent(false);
    }
    if (reconnecting && devicePresent_) ports_.listener.ReapplyAfterArrival();
}

void DevicePresence::OnDeviceChange(const DeviceChange& change) {
    if (!change.hasRecord || change.deviceType != kDbtDevTypDeviceInterface) return;
    if (change.event == kDbtDeviceArrival) {
        if (presenceHandle_) return;
        if (change.interfaceClass != kGuidDevInterfaceHid) return;
        DetectDevice(DetectMode::kReconnection);
    } else if (change.event == kDbtDeviceRemoveComplete) {
        if (change.interfaceClass != kGuidDevInterfaceHid) return;
        if (ParseVidPid(change.path) != ids_) return;
        // A second device of the same model leaving is not this one leaving.
        const std::u16string instance = InstanceOfHidPath(change.path);
        if (identity_ && !identity_->instance.empty() && !instance.empty() &&
            instance != identity_->instance) {
            return;
        }
        MarkAbsent();
    }
}

void DevicePresence::MarkAbsent() {
    ports_.listener.ShowDeviceLabel(false);
    devicePresent_ = false;
    ports_.listener.SetDevicePresent(false);
    if (presenceHandle_) {
        ClosePresenceHandle();
        ports_.listener.ForgetEndpointAndCapture();
    }
}

void DevicePresence::ClosePresenceHandle() { presenceHandle_.Reset(); }

}  // namespace tonedeck
