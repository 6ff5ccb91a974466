/*
 * Simulates Windows audio for tests: the public vectors and flags are the world a test builds,
 * each method reads or changes them as the system call would, and the fail flags force errors.
 * Endpoint methods find an active endpoint by id, and all but GetListen count themselves in
 * endpointCalls. Mixer handles map to indexes in mixers only while open, and line and control IDs
 * pack destination, source and control index so LineOf and ControlOf can walk back from an ID to
 * the line or control. Free helpers add a USB microphone and its registry key.
 */
#include "platform/sim/sim_audio_system.h"

#include <cmath>
#include <cstdio>

#include "common/text.h"
#include "platform/sim/sim_registry.h"

namespace tonedeck {
namespace {

// Line IDs as (source + 1) << 16 | destination, the destination line itself with source 0;
// control IDs add the control's index in the low four bits.
uint32_t LineId(uint32_t destination, uint32_t sourcePlusOne) {
    // Destination 2 with its second source (index 1) gives sourcePlusOne 2 and ID 0x00020002; the
    // destination line itself is 0x00000002.
    return (sourcePlusOne << 16) | destination;
}

}  // namespace

std::optional<std::vector<CaptureDeviceEntry>> SimAudioSystem::CaptureDevices() {
    // This fails only by the flag; otherwise the list goes out as the test set it.
    if (captureEnumerationFails) return std::nullopt;
    return captureDevices;
}

std::optional<std::vector<CaptureEndpointEntry>> SimAudioSystem::ActiveCaptureEndpoints() {
    if (enumeratorFails) return std::nullopt;
    std::vector<CaptureEndpointEntry> list;
    for (const SimCaptureEndpoint& endpoint : endpoints) {
        // Inactive endpoints are skipped here and are also invisible to Endpoint, so every call on
        // them fails.
        if (!endpoint.active) continue;
        CaptureEndpointEntry entry{endpoint.id, endpoint.friendlyName};
        // A failing name read keeps the endpoint in the list, with no friendly name.
        if (endpoint.nameReadFails) entry.friendlyName.reset();
        list.push_back(entry);
    }
    return list;
}

SimCaptureEndpoint* SimAudioSystem::Endpoint(const std::u16string& id) {
    for (SimCaptureEndpoint& endpoint : endpoints) {
        // The first active endpoint with a matching id wins; any later duplicate is unreachable.
        if (endpoint.id == id && endpoint.active) return &endpoint;
    }
    return nullptr;
}

std::optional<VolumeStepInfo> SimAudioSystem::GetVolumeStep(const std::u16string& endpoint) {
    // The count comes before the lookup, so calls on a missing or failing endpoint still count.
    ++endpointCalls;
    SimCaptureEndpoint* e = Endpoint(endpoint);
    if (!e || e->volumeFails) return std::nullopt;
    return VolumeStepInfo{e->step, e->stepCount};
}

bool SimAudioSystem::SetVolumeLevelScalar(const std::u16string& endpoint, float level) {
    ++endpointCalls;
    SimCaptureEndpoint* e = Endpoint(endpoint);
    // An out-of-range level is rejected without being recorded in scalarsSet.
    if (!e || e->volumeFails || level < 0.0f || level > 1.0f) return false;
    e->scalarsSet.push_back(level);
    // The nearest step: the steps are spread evenly over the scalar range.
    const double steps = e->stepCount > 0 ? e->stepCount - 1 : 0;
    // With 101 steps, 0.5 × 100 gives step 50; with 11 steps, 0.27 × 10 = 2.7 rounds to 3. A
    // stepCount of 0 or 1 always gives step 0.
    e->step = static_cast<uint32_t>(std::lround(level * steps));
    return true;
}

std::optional<bool> SimAudioSystem::GetMute(const std::u16string& endpoint) {
    ++endpointCalls;
    SimCaptureEndpoint* e = Endpoint(endpoint);
    if (!e || e->volumeFails) return std::nullopt;
    return e->mute;
}

bool SimAudioSystem::SetMute(const std::u16string& endpoint, bool mute) {
    ++endpointCalls;
    SimCaptureEndpoint* e = Endpoint(endpoint);
    if (!e || e->volumeFails) return false;
    e->mute = mute;
    return true;
}

std::optional<bool> SimAudioSystem::GetListen(const std::u16string& endpoint) {
    SimCaptureEndpoint* e = Endpoint(endpoint);
    if (!e || e->listenReadFails) return std::nullopt;
    // A listen switch that was never written reads as off.
    return e->listen.value_or(false);
}

ListenWrite SimAudioSystem::SetListen(const std::u16string& endpoint, bool on) {
    ++endpointCalls;
    SimCaptureEndpoint* e = Endpoint(endpoint);
    if (!e) return ListenWrite::kFailed;
    // A denied write changes nothing and does not count in listenWrites, though it does count in
    // endpointCalls.
    if (e->listenWriteDenied) return ListenWrite::kAccessDenied;
    e->listen = on;
    ++e->listenWrites;
    return ListenWrite::kDone;
}

std::optional<bool> SimAudioSystem::GetAutoGainControl(const std::u16string& endpoint) {
    ++endpointCalls;
    SimCaptureEndpoint* e = Endpoint(endpoint);
    // Without automatic gain control the read fails, whatever autoGainControl holds.
    if (!e || !e->hasAutoGainControl) return std::nullopt;
    return e->autoGainControl;
}

bool SimAudioSystem::SetAutoGainControl(const std::u16string& endpoint, bool enabled) {
    ++endpointCalls;
    SimCaptureEndpoint* e = Endpoint(endpoint);
    if (!e || !e->hasAutoGainControl) return false;
    e->autoGainControl = enabled;
    return true;
}

MixerHandle SimAudioSystem::OpenMixer(uint32_t index) {
    // An index past the list, or a mixer set not to open, gives an empty handle.
    if (index >= mixers.size() || !mixers[index].opens) return {};
    // Handles count up from 0x3A00 and are not handed out again, so a closed handle stays invalid.
    const uint64_t handle = nextMixerHandle_++;
    openMixers_[handle] = index;
    return MixerHandle(handle);
}

// Closing a handle that is not open does nothing.
void SimAudioSystem::CloseMixer(MixerHandle mixer) { openMixers_.erase(mixer.value()); }

SimMixer* SimAudioSystem::MixerOf(MixerHandle mixer) {
    auto it = openMixers_.find(mixer.value());
    // The mixer is found through the index recorded when the handle was opened.
    return it == openMixers_.end() ? nullptr : &mixers[it->second];
}

SimMixerLine* SimAudioSystem::LineOf(SimMixer& mixer, uint32_t lineId) {
    // Splits an ID made by LineId; a destination or source past the end gives null rather than
    // another line.
    const uint32_t destination = lineId & 0xFFFF;
    const uint32_t sourcePlusOne = lineId >> 16;
    if (destination >= mixer.destinations.size()) return nullptr;
    SimMixerDestination& d = mixer.destinations[destination];
    // Source 0 names the destination's own line.
    if (sourcePlusOne == 0) return &d.line;
    if (sourcePlusOne > d.sources.size()) return nullptr;
    return &d.sources[sourcePlusOne - 1];
}

SimMixerControl* SimAudioSystem::ControlOf(SimMixer& mixer, uint32_t controlId) {
    // Control IDs are the line ID shifted left by four with the control's index below it, so only
    // a line's first 16 controls can be addressed.
    SimMixerLine* line = LineOf(mixer, controlId >> 4);
    const uint32_t index = controlId & 0xF;
    if (!line || index >= line->controls.size()) return nullptr;
    return &line->controls[index];
}

std::optional<MixerLineInfo> SimAudioSystem::DestinationLineOfType(MixerHandle mixer,
                                                                   uint32_t componentType) {
    SimMixer* m = MixerOf(mixer);
    if (!m) return std::nullopt;
    // The first destination whose own line has the component type is returned, with its number of
    // sources.
    for (uint32_t d = 0; d < m->destinations.size(); ++d) {
        const SimMixerDestination& destination = m->destinations[d];
        if (destination.line.componentType != componentType) continue;
        return MixerLineInfo{LineId(d, 0), d, componentType,
                             static_cast<uint32_t>(destination.sources.size()),
                             destination.line.targetName};
    }
    return std::nullopt;
}

std::optional<MixerLineInfo> SimAudioSystem::SourceLine(MixerHandle mixer, uint32_t destination,
                                                        uint32_t source) {
    SimMixer* m = MixerOf(mixer);
    if (!m || destination >= m->destinations.size()) return std::nullopt;
    const SimMixerDestination& d = m->destinations[destination];
    if (source >= d.sources.size()) return std::nullopt;
    const SimMixerLine& line = d.sources[source];
    // A source line reports zero sources of its own.
    return MixerLineInfo{LineId(destination, source + 1), destination, line.componentType, 0,
                         line.targetName};
}

std::optional<MixerControlInfo> SimAudioSystem::ControlOfType(MixerHandle mixer, uint32_t lineId,
                                                              uint32_t controlType) {
    SimMixer* m = MixerOf(mixer);
    SimMixerLine* line = m ? LineOf(*m, lineId) : nullptr;
    if (!line) return std::nullopt;
    for (uint32_t c = 0; c < line->controls.size(); ++c) {
        const SimMixerControl& control = line->controls[c];
        if (control.type == controlType) {
            return MixerControlInfo{(lineId << 4) | c, control.minimum, control.maximum};
        }
    }
    return std::nullopt;
}

std::optional<uint32_t> SimAudioSystem::GetControlValue(MixerHandle mixer, uint32_t controlId) {
    SimMixer* m = MixerOf(mixer);
    SimMixerControl* control = m ? ControlOf(*m, controlId) : nullptr;
    if (!control) return std::nullopt;
    return control->value;
}

bool SimAudioSystem::SetControlValue(MixerHandle mixer, uint32_t controlId, uint32_t value) {
    SimMixer* m = MixerOf(mixer);
    SimMixerControl* control = m ? ControlOf(*m, controlId) : nullptr;
    if (!control) return false;
    // The value is stored without being checked against the control's minimum and maximum.
    control->value = value;
    return true;
}

void AddUsbMicrophone(SimAudioSystem& audio, const SimUsbMicrophone& microphone) {
    // The vendor and product IDs go into the path as four lowercase hex digits each.
    char path[128];
    std::snprintf(path, sizeof path,
                  "\\\\?\\usb#vid_%04x&pid_%04x&mi_00#7&2a1b3c4d&0&0000#"
                  "{65e8773d-8f56-11d0-a3b9-00a0c9223196}\\global",
                  microphone.vendorId, microphone.productId);
    // Each call appends a new device and endpoint, so adding the same microphone twice leaves
    // duplicates, of which Endpoint finds only the first.
    audio.captureDevices.push_back(CaptureDeviceEntry{true, microphone.name, Utf8ToU16(path)});
    SimCaptureEndpoint endpoint;
    endpoint.id = microphone.endpointId;
    endpoint.friendlyName = u"Microphone (" + microphone.name + u")";
    audio.endpoints.push_back(endpoint);
}

void PutCaptureEndpointKey(SimRegistry& registry, const std::u16string& endpointGuid,
                           const std::u16string& deviceText) {
    // Writes the device text as a string value under the endpoint's Properties key in the native
    // registry view.
    registry.PutValue(RegistryRoot::kLocalMachine, SimRegistryView::kNative,
                      std::u16string(kCaptureEndpointsKey) + u"\\" + endpointGuid + u"\\Properties",
                      u"{233164c8-1b2c-4c7d-bc68-b671687a2567},1", RegistryType::kSz,
                      RegistryStringBytes(deviceText));
}

}  // namespace tonedeck
