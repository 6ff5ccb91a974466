/*
 * Keeps the Mic page in step with Windows. On Windows version 6 and later it works through a
 * capture endpoint looked up by the present device's vendor and product IDs; on older versions it
 * uses mixer operations. Each gain write is followed by a read-back, so the slider shows what
 * Windows took. `endpoint_` is the shared state: `FindCaptureEndpoint` and `ReadBackMic` fill it,
 * `Endpoint()` reuses it, and the read-back, gain, boost, mute and listen operations end by
 * resetting it. Wave-in completions go to `LevelCapture`, whose level sizes the meter bar.
 */
#include "panel/settings/microphone.h"

#include <algorithm>
#include <string>

#include "common/text.h"
#include "panel/device/capture_endpoint.h"
#include "panel/settings/mic_slider.h"
#include "panel/window/control_table.h"

namespace tonedeck {

// `deviceIds_` is called again at each operation, so the IDs in use are those of the device
// present at that moment.
Microphone::Microphone(Ports ports, OsClass osClass, std::function<VidPid()> deviceIds)
    : ports_(ports), osClass_(osClass), deviceIds_(std::move(deviceIds)), capture_(ports.wave) {}

// The result stays held in `endpoint_`, so later `Endpoint()` calls reuse it until an operation
// resets it.
bool Microphone::FindCaptureEndpoint() {
    const VidPid ids = deviceIds_();
    endpoint_ = OpenCaptureEndpoint(ports_.audio, ids.vendorId, ids.productId);
    return endpoint_.has_value();
}

void Microphone::ForgetEndpointAndCapture() {
    endpoint_.reset();
    capture_.Stop();
}

// A fresh lookup is returned but not stored, so it is repeated on every call while nothing is
// held.
std::optional<std::u16string> Microphone::Endpoint() {
    if (endpoint_) return endpoint_;
    const VidPid ids = deviceIds_();
    return OpenCaptureEndpoint(ports_.audio, ids.vendorId, ids.productId);
}

// Succeeds only when `MixerControl` returns 1; `value` carries the value in for set operations and
// out for get operations.
bool Microphone::MixerValue(MixerOperation operation, uint32_t& value, uint32_t& minimum,
                            uint32_t& maximum) {
    const VidPid ids = deviceIds_();
    return MixerControl(ports_.audio, operation, value, minimum, maximum, ids.vendorId,
                        ids.productId) == 1;
}

// Model, label and slider move together; the slider's top is derived from the percent through the
// current skin's layout.
void Microphone::ShowGain(SoundSettings& settings, int percent) {
    settings.micGain = percent;
    ports_.view.ShowMicValue(percent);
    ports_.view.PlaceMicSlider(MicPlaceFromPercent(percent, ports_.view.Layout()));
}

// On failure `settings` is left untouched and false is returned, so callers skip whatever depends
// on the gain.
bool Microphone::ReadBackGain(SoundSettings& settings) {
    if (CoreAudio()) {
        const auto endpoint = Endpoint();
        int percent = 0;
        if (!endpoint || GetMicGain(ports_.audio, *endpoint, percent) != kEndpointOk) return false;
        ShowGain(settings, percent);
        return true;
    }
    uint32_t value = 0, minimum = 0, maximum = 0;
    if (!MixerValue(MixerOperation::kGetVolume, value, minimum, maximum)) {
        return false;
    }
    // A control without a range has no percent.
    if (maximum <= minimum) return false;
    // With minimum 0 and maximum 65535, a value of 32768 gives 50.0008, which truncates to 50 and
    // is then held to 0–100.
    const double percent = static_cast<double>(value) / (maximum - minimum) * 100.0;
    ShowGain(settings, std::clamp(static_cast<int>(percent), 0, 100));
    return true;
}

void Microphone::ReadBackMic(SoundSettings& settings) {
    // Holds the endpoint for the whole read-back, so the gain, boost, mute and listen reads below
    // share one lookup.
    if (CoreAudio() && !endpoint_) endpoint_ = Endpoint();
    // Boost, mute and listen are read only when the gain read succeeded; otherwise only the held
    // endpoint is dropped.
    if (ReadBackGain(settings)) {
        // Boost and mute are read each on its own: an endpoint without an automatic gain
        // control still reports its mute.
        if (CoreAudio()) {
            bool boost = false, mute = false;
            if (GetMicBoost(ports_.audio, *endpoint_, boost) == kEndpointOk) {
                settings.micBoost = boost;
                ports_.view.ShowMicSwitch(tags::kMicBoost, boost);
            }
            if (GetMicMute(ports_.audio, *endpoint_, mute) == kEndpointOk) {
                settings.micMute = mute;
                ports_.view.ShowMicSwitch(tags::kMicMute, mute);
            }
            ReadBackListen(settings, *endpoint_);
        } else {
            uint32_t value = 0, minimum = 0, maximum = 0;
            // Any nonzero mixer value counts as on.
            if (MixerValue(MixerOperation::kGetBoost, value, minimum, maximum)) {
                settings.micBoost = value != 0;
                ports_.view.ShowMicSwitch(tags::kMicBoost, settings.micBoost);
            }
            if (MixerValue(MixerOperation::kGetMute, value, minimum, maximum)) {
                settings.micMute = value != 0;
                ports_.view.ShowMicSwitch(tags::kMicMute, settings.micMute);
            }
        }
    }
    // The endpoint is held only for the operation that looked it up.
    endpoint_.reset();
}

// The slider moves to the clamped place before Windows is asked. The percent comes from that place
// and is then held to 0–100; the trace line for 50 is " 50\n".
void Microphone::ApplyGainPlace(SoundSettings& settings, int top) {
    const SkinLayout& layout = ports_.view.Layout();
    const int place = ClampMicSliderTop(top, layout);
    ports_.view.PlaceMicSlider(place);
    const int percent = std::clamp(MicPercentFromPlace(place, layout), 0, 100);
    const std::u16string trace = Utf8ToU16(" " + std::to_string(percent) + "\n");
    if (CoreAudio()) {
        const auto endpoint = Endpoint();
        // Without an endpoint, nothing is traced, written or read back.
        if (!endpoint) return;
        ports_.system.Trace(trace);
        // The read-back below shows what the endpoint really took.
        static_cast<void>(SetMicGain(ports_.audio, *endpoint, percent));
    } else {
        ports_.system.Trace(trace);
        // Scales the percent to 0–65535 with integer division: 50 gives 3276750 / 100 = 32767, and
        // 100 gives 65535.
        uint32_t value = static_cast<uint32_t>(percent) * 65535u / 100u, minimum = 0, maximum = 0;
        MixerValue(MixerOperation::kSetVolume, value, minimum, maximum);
    }
    // This read-back moves the slider to wherever the gain actually landed, which may differ from
    // `place`.
    ReadBackGain(settings);
    endpoint_.reset();
}

void Microphone::SetBoost(bool on) {
    if (CoreAudio()) {
        // Microphone failures are silent: the switch keeps the user's choice.
        if (const auto endpoint = Endpoint())
            static_cast<void>(SetMicBoost(ports_.audio, *endpoint, on));
    } else {
        // The mixer takes 1 for on and 0 for off.
        uint32_t value = on ? 1 : 0, minimum = 0, maximum = 0;
        MixerValue(MixerOperation::kSetBoost, value, minimum, maximum);
    }
    endpoint_.reset();
}

void Microphone::SetMute(bool on) {
    if (CoreAudio()) {
        if (const auto endpoint = Endpoint())
            static_cast<void>(SetMicMute(ports_.audio, *endpoint, on));
    } else {
        uint32_t value = on ? 1 : 0, minimum = 0, maximum = 0;
        MixerValue(MixerOperation::kSetMute, value, minimum, maximum);
    }
    endpoint_.reset();
}

// When `GetListen` gives nothing, the model keeps its previous value and the switch is redrawn
// from it.
void Microphone::ReadBackListen(SoundSettings& settings, const std::u16string& endpoint) {
    if (const auto listen = ports_.audio.GetListen(endpoint)) settings.listen = *listen;
    ports_.view.ShowMicSwitch(tags::kListen, settings.listen);
}

ListenOutcome Microphone::SwitchListening(SoundSettings& settings, bool on) {
    ListenOutcome outcome = ListenOutcome::kFailed;
    // Windows before version 6 has no such switch.
    const auto endpoint = CoreAudio() ? Endpoint() : std::nullopt;
    if (endpoint) {
        const VidPid ids = deviceIds_();
        // The qualified name calls the free `SwitchListening`, not this member.
        outcome = tonedeck::SwitchListening(
            {ports_.audio, ports_.registry, ports_.services, ports_.clock}, *endpoint, on,
            ids.vendorId, ids.productId);
        ReadBackListen(settings, *endpoint);
    } else {
        ports_.view.ShowMicSwitch(tags::kListen, settings.listen);
    }
    endpoint_.reset();
    return outcome;
}

// The meter length is taken from the current skin on every buffer; when `LevelCapture` or
// `MeterWidth` yields nothing, the bar keeps its width.
void Microphone::OnBufferFilled(const WaveCompletion& completion) {
    const int32_t meterLength = ports_.view.Layout().MicMeterLength;
    const auto level = capture_.OnBufferFilled(completion, meterLength);
    if (!level) return;
    if (const auto width = MeterWidth(*level, meterLength)) ports_.view.SetLevelBarWidth(*width);
}

}  // namespace tonedeck
