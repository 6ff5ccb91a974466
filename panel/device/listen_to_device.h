#pragma once
// Listen to this device: the switch in the capture endpoint's property store, as Windows' Sound
// settings set it; else the endpoint's listen properties in the registry, and the Windows audio
// service restarted so that it reads them again.

#include <array>
#include <cstdint>
#include <string>

#include "ports/audio_system.h"
#include "ports/clock.h"
#include "ports/registry.h"
#include "ports/service_manager.h"

namespace tonedeck {

inline constexpr char16_t kAudioServiceName[] = u"audiosrv";
inline constexpr uint32_t kListenServicePollMs = 100;
inline constexpr int kServicePollLimit = 1000;
inline constexpr uint32_t kListenSettleMs = 300;

enum RestartResult : int {
    kRestartDone = 0,
    kRestartStopFailed = 1,
    kRestartStopTimedOut = 2,
    kRestartStartFailed = 3,
};

// A serialized boolean property value (VT_BOOL, VARIANT_TRUE or VARIANT_FALSE), zero padded.
std::array<uint8_t, 16> ListenValue(bool on);

// `SetListenToDevice`: every capture endpoint whose device text holds the vendor and product IDs
// (lower-case hexadecimal, after its first character) gets the listen value. The number of
// endpoints written.
int SetListenToDevice(Registry& registry, bool on, uint16_t vendorId, uint16_t productId);

// `RestartAudioService`: stops "audiosrv" if it runs (polling up to 1000 × 100 ms), then starts
// it.
[[nodiscard]] int RestartAudioService(ServiceManager& services, Clock& clock);

// The listen check box: the properties, the service restart, then 300 ms.
void ListenToDeviceClicked(Registry& registry, ServiceManager& services, Clock& clock, bool checked,
                           uint16_t vendorId, uint16_t productId);

enum class ListenOutcome {
    kSet,                 // through the property store: in force at once
    kSetWithRestart,      // through the registry, the audio service restarted
    kRestartFailed,       // written to the registry, but the audio service did not restart
    kNeedsAdministrator,  // Windows refused both ways for want of rights
    kFailed,              // no endpoint to write
};

struct ListenPorts {
    AudioSystem& audio;
    Registry& registry;
    ServiceManager& services;
    Clock& clock;
};

// The switch turned to `on` on `endpoint`: the property store first; where Windows refuses that,
// the registry and a restart of the audio service, which also needs an administrator.
ListenOutcome SwitchListening(ListenPorts ports, const std::u16string& endpoint, bool on,
                              uint16_t vendorId, uint16_t productId);

}  // namespace tonedeck
