/*
 * Turns a capture device's listen setting on or off, through the audio system's property store
 * first. If that fails, it writes the listen values under every registry capture endpoint whose
 * device text holds the device's IDs. It then restarts the audio service so that the service reads
 * them again. The restart stops the service only when it is running, polls until it has stopped,
 * then starts it. The click handler ignores both results and always waits the settle delay.
 */
#include "panel/device/listen_to_device.h"

#include <cstdio>
#include <optional>
#include <string>

#include "common/service_wait.h"
#include "common/text.h"

namespace tonedeck {
namespace {

constexpr char16_t kCaptureEndpoints[] =
    u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\MMDevices\\Audio\\Capture";
constexpr char16_t kDeviceTextName[] = u"{233164c8-1b2c-4c7d-bc68-b671687a2567},1";
constexpr char16_t kListenNames[2][42] = {u"{24dbb0fc-9311-4b3d-9cf0-18ff155639d4},1",
                                          u"{24dbb0fc-9311-4b3d-9cf0-18ff155639d4},4"};
constexpr uint32_t kKeyEnumerateSubKeys = 0x0008;
constexpr std::size_t kDeviceTextBytes = 260;
constexpr uint32_t kSubkeyNameChars = 260;

std::u16string Hex(uint16_t value) {
    char text[8];
    // The hex is lower case with no zero padding: 0x0C76 becomes "c76".
    std::snprintf(text, sizeof text, "%x", value);
    return Utf8ToU16(text);
}

bool HoldsAfterStart(const std::u16string& text, const std::u16string& part) {
    const std::size_t at = text.find(part);
    // A match at position 0 is rejected, so the ID must appear after the text's first character.
    return at != std::u16string::npos && at > 0;
}

// The endpoint's device text, as far as a 260-byte buffer takes it.
std::optional<std::u16string> DeviceText(Registry& registry, const std::u16string& properties) {
    const OwnedRegistryKey key(registry, registry.OpenKey(RegistryRoot::kLocalMachine, properties,
                                                          kKeyRead | kKeyWow64_64));
    if (!key) return std::nullopt;
    const auto value = registry.QueryValue(key, kDeviceTextName);
    // A value longer than 260 bytes, or one that is not a string type, yields no text at all.
    if (!value || value->data.size() > kDeviceTextBytes) return std::nullopt;
    if (value->type != RegistryType::kSz && value->type != RegistryType::kExpandSz) {
        return std::nullopt;
    }
    return RegistryStringText(value->data);
}

}  // namespace

std::array<uint8_t, 16> ListenValue(bool on) {
    const uint8_t flag = on ? 0xFF : 0x00;
    return {0x0B, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, flag, flag, 0, 0, 0, 0, 0, 0};
}

int SetListenToDevice(Registry& registry, bool on, uint16_t vendorId, uint16_t productId) {
    const OwnedRegistryKey root(registry,
                                registry.OpenKey(RegistryRoot::kLocalMachine, kCaptureEndpoints,
                                                 kKeyEnumerateSubKeys | kKeyWow64_64));
    // Without the endpoint list, nothing is written and 0 is returned.
    if (!root) return 0;
    int written = 0;
    const std::u16string vendor = Hex(vendorId);
    const std::u16string product = Hex(productId);
    const auto value = ListenValue(on);
    // Subkeys are enumerated by index until SubkeyName fails; endpoints that do not match or
    // cannot be opened for writing are skipped.
    for (uint32_t index = 0;; ++index) {
        const auto subkey = registry.SubkeyName(root, index, kSubkeyNameChars);
        if (!subkey) break;
        const std::u16string properties =
            std::u16string(kCaptureEndpoints) + u"\\" + *subkey + u"\\Properties";
        const auto text = DeviceText(registry, properties);
        if (!text || !HoldsAfterStart(*text, vendor) || !HoldsAfterStart(*text, product)) continue;
        const OwnedRegistryKey key(registry,
                                   registry.OpenKey(RegistryRoot::kLocalMachine, properties,
                                                    kKeyRead | kKeySetValue | kKeyWow64_64));
        if (!key) continue;
        bool all = true;
        for (const char16_t* name : kListenNames) {
            // SetValue comes before `&& all`, so the second name is still written after the first
            // fails.
            all = registry.SetValue(key, name, RegistryType::kBinary, value) && all;
        }
        registry.Flush(key);
        // An endpoint counts only when every listen value was set; a partial write is still
        // flushed but not counted.
        if (all) ++written;
    }
    return written;
}

int RestartAudioService(ServiceManager& services, Clock& clock) {
    const OwnedServiceHandle manager(services, services.OpenManager(kScManagerAllAccess));
    if (!manager) return kRestartStartFailed;
    const OwnedServiceHandle service(
        services, services.OpenService(manager, kAudioServiceName, kServiceAllAccess));
    if (!service) return kRestartStartFailed;
    int result = kRestartDone;
    // A service that is not running goes straight to Start.
    if (services.QueryState(service) == kServiceRunning) {
        if (!services.Control(service, kServiceControlStop)) {
            result = kRestartStopFailed;
        } else if (!WaitForServiceState(services, clock, service, kServiceStopped,
                                        kServicePollLimit, kListenServicePollMs)) {
            result = kRestartStopTimedOut;
        }
    }
    // Start is tried only when the stop succeeded or was not needed; a failed or timed-out stop
    // result is returned as it stands.
    if (result == kRestartDone && !services.Start(service)) result = kRestartStartFailed;
    return result;
}

void ListenToDeviceClicked(Registry& registry, ServiceManager& services, Clock& clock, bool checked,
                           uint16_t vendorId, uint16_t productId) {
    static_cast<void>(SetListenToDevice(registry, checked, vendorId, productId));
    // A service that will not restart leaves the old setting in force until the next start.
    static_cast<void>(RestartAudioService(services, clock));
    clock.Sleep(kListenSettleMs);
}

ListenOutcome SwitchListening(ListenPorts ports, const std::u16string& endpoint, bool on,
                              uint16_t vendorId, uint16_t productId) {
    const ListenWrite store = ports.audio.SetListen(endpoint, on);
    if (store == ListenWrite::kDone) return ListenOutcome::kSet;
    // Restarting the audio service silences every program for a moment: only when the registry
    // really took the change.
    if (SetListenToDevice(ports.registry, on, vendorId, productId) > 0) {
        const int restart = RestartAudioService(ports.services, ports.clock);
        ports.clock.Sleep(kListenSettleMs);
        return restart == kRestartDone ? ListenOutcome::kSetWithRestart
                                       : ListenOutcome::kRestartFailed;
    }
    // Access denied is reported only when the registry route also wrote no endpoint; any other
    // store failure is kFailed.
    if (store == ListenWrite::kAccessDenied) return ListenOutcome::kNeedsAdministrator;
    return ListenOutcome::kFailed;
}

}  // namespace tonedeck
