// The Mic page's Windows side end to end on the simulated audio system and wave input: read-back,
// gain, boost and mute for both Windows classes, and the level meter fed by the capture.

#include "panel/settings/microphone.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "panel/window/control_table.h"
#include "platform/sim/sim_audio_system.h"
#include "platform/sim/sim_clock.h"
#include "platform/sim/sim_registry.h"
#include "platform/sim/sim_service_manager.h"
#include "platform/sim/sim_system_info.h"
#include "platform/sim/sim_wave_input.h"

namespace tonedeck {
namespace {

// Records what the microphone shows instead of drawing it: the value text, every slider top in
// order, the three switches and every meter width. The layout puts the slider's travel from 93
// down to 213 (93 + 120), which the gain tests below rely on.
struct RecordingMicView : MicView {
    RecordingMicView() {
        layout.MicSliderTop = 93;
        layout.SliderRange = 120;
        layout.MicMeterLength = 203;
    }
    const SkinLayout& Layout() const override { return layout; }
    void ShowMicValue(int percent) override { value = std::to_string(percent); }
    void PlaceMicSlider(int top) override { sliderTops.push_back(top); }
    // Any tag that is neither boost nor listen lands in mute, so a listen update sent under the
    // wrong tag would show up as a mute change in the listen test.
    void ShowMicSwitch(int tag, bool on) override {
        (tag == tags::kMicBoost ? boost : tag == tags::kListen ? listen : mute) = on;
    }
    void SetLevelBarWidth(int32_t width) override { widths.push_back(width); }

    SkinLayout layout;
    // "unset" marks a value never shown, so a test can tell "nothing shown" from a shown zero.
    std::string value = "unset";
    std::vector<int> sliderTops;
    // Each switch stays empty until it is shown; tests use has_value() to prove a read-back
    // stopped before reaching that switch.
    std::optional<bool> boost;
    std::optional<bool> mute;
    std::optional<bool> listen;
    std::vector<int32_t> widths;
};

class MicrophoneTest : public ::testing::Test {
  protected:
    // Builds the microphone for the given OS class; emplace destroys any earlier one first. The
    // lambda captures the fixture, so each call returns the ids member as it is at that moment.
    Microphone& Make(OsClass osClass) {
        microphone.emplace(Microphone::Ports{audio, wave, system, view, registry, services, clock},
                           osClass, [this] { return ids; });
        return *microphone;
    }
    // The window's part: every wave-in message handed to the microphone.
    void Pump() {
        while (auto completion = wave.NextCompletion()) microphone->OnBufferFilled(*completion);
    }
    // Time passing with the window taking its messages as they come.
    void RunFor(uint32_t milliseconds) {
        // Steps in whole ticks, so a span that is not a multiple of kTickMs runs on to the next
        // multiple: the step count is the span divided by the tick, rounded up. Each step moves
        // the clock before pumping, so a buffer that this step completes can be handed over in the
        // same step.
        for (uint32_t t = 0; t < milliseconds; t += SimWaveInput::kTickMs) {
            clock.Advance(SimWaveInput::kTickMs);
            Pump();
        }
    }

    SimAudioSystem audio;
    SimClock clock;
    // wave takes the clock in its initialiser, so clock must stay declared above it: members are
    // built in declaration order.
    SimWaveInput wave{clock};
    SimSystemInfo system;
    SimRegistry registry;
    SimServiceManager services;
    RecordingMicView view;
    // These ids match the VID_0C76 and PID_161B in the mixer fixture's device path.
    VidPid ids{0x0C76, 0x161B};
    SoundSettings settings;
    // Declared last, so it is destroyed first, before the simulated ports it was built with.
    std::optional<Microphone> microphone;
};

class CoreAudioMicrophone : public MicrophoneTest {
  protected:
    CoreAudioMicrophone() {
        // One simulated capture endpoint, which endpoint() reaches as endpoints[0].
        AddUsbMicrophone(audio, {});
        // Class 6 takes the endpoint path; the mixer fixture uses 5 and finds no endpoint there.
        Make(6);
    }
    SimCaptureEndpoint& endpoint() { return audio.endpoints[0]; }
};

TEST_F(CoreAudioMicrophone, ReadBackFillsTheModelAndTheControls) {
    endpoint().step = 50;
    endpoint().autoGainControl = true;
    endpoint().mute = true;
    // ReadBackMic does not depend on this find, since the next test reads back without it; the
    // last check shows the endpoint is let go again once the read-back is over.
    ASSERT_TRUE(microphone->FindCaptureEndpoint());
    microphone->ReadBackMic(settings);
    EXPECT_EQ(settings.micGain, 50);
    EXPECT_TRUE(settings.micBoost);
    EXPECT_TRUE(settings.micMute);
    EXPECT_EQ(view.value, "50");
    // Step 50 is half of the 120 px travel, so the slider sits 60 px above the foot: 213 − 60 =
    // 153.
    EXPECT_EQ(view.sliderTops, std::vector<int>{153});
    EXPECT_EQ(view.boost, true);
    EXPECT_EQ(view.mute, true);
    EXPECT_FALSE(microphone->EndpointHeld()) << "held only for the read-back";
}

TEST_F(CoreAudioMicrophone, ReadBackWithoutGainControlStillReadsMute) {
    // Without automatic gain control there is no boost to read, so the stored boost stays and the
    // boost switch is never shown; mute is still read.
    endpoint().hasAutoGainControl = false;
    endpoint().mute = true;
    settings.micBoost = true;
    microphone->ReadBackMic(settings);
    EXPECT_TRUE(settings.micBoost) << "kept";
    EXPECT_FALSE(view.boost.has_value());
    EXPECT_TRUE(settings.micMute);
}

TEST_F(CoreAudioMicrophone, FailingGainEndsTheReadBack) {
    // The gain is read first, and its failure stops the read-back before mute or boost, so the
    // stored gain stays 12 and the view shows nothing.
    endpoint().volumeFails = true;
    settings.micGain = 12;
    microphone->ReadBackMic(settings);
    EXPECT_EQ(settings.micGain, 12);
    EXPECT_EQ(view.value, "unset");
    EXPECT_FALSE(view.mute.has_value());
    EXPECT_FALSE(view.boost.has_value());
}

TEST_F(CoreAudioMicrophone, NoMatchingEndpointDoesNothing) {
    // Renaming the only endpoint leaves nothing to match, so every call after this must leave the
    // simulated audio system untouched and write no trace line.
    endpoint().friendlyName = u"Microphone (Webcam)";
    EXPECT_FALSE(microphone->FindCaptureEndpoint());
    microphone->ReadBackMic(settings);
    microphone->SetMute(true);
    microphone->SetBoost(true);
    microphone->ApplyGainPlace(settings, 213);
    EXPECT_EQ(audio.endpointCalls, 0);
    EXPECT_EQ(view.value, "unset");
    EXPECT_TRUE(system.traceLines.empty());
}

TEST_F(CoreAudioMicrophone, GainDragSetsScalarTracesAndReplacesTheSlider) {
    // 169 is 44 px above the foot at 213, and 44 of 120 is 36.7 %, which is stored as 36 and sent
    // as scalar 0.36. The slider is placed twice: first at the dragged 169, then from the stored
    // 36 %, which lands one pixel lower at 170.
    microphone->ApplyGainPlace(settings, 169);  // 36 %
    ASSERT_EQ(endpoint().scalarsSet.size(), 1u);
    EXPECT_FLOAT_EQ(endpoint().scalarsSet[0], 0.36f);
    EXPECT_EQ(settings.micGain, 36);
    EXPECT_EQ(view.sliderTops, (std::vector<int>{169, 170})) << "re-placed from 36 %";

    // A place past the foot is held at 213 and the gain at 0. Each drag also writes one trace
    // line: the percent after a space.
    microphone->ApplyGainPlace(settings, 400);  // dragged below the bar's end
    EXPECT_EQ(endpoint().scalarsSet.back(), 0.0f);
    EXPECT_EQ(settings.micGain, 0);
    EXPECT_EQ(view.sliderTops[2], 213);
    EXPECT_EQ(system.traceLines, (std::vector<std::u16string>{u" 36\n", u" 0\n"}));
}

TEST_F(CoreAudioMicrophone, BoostAndMuteGoToTheEndpoint) {
    // On this path boost is the endpoint's automatic gain control.
    microphone->SetBoost(true);
    microphone->SetMute(true);
    EXPECT_TRUE(endpoint().autoGainControl);
    EXPECT_TRUE(endpoint().mute);
    microphone->SetBoost(false);
    EXPECT_FALSE(endpoint().autoGainControl);
}

TEST_F(CoreAudioMicrophone, ListenIsReadBackFromTheEndpoint) {
    // view.mute must stay false here, since listen is shown under its own tag and not as mute.
    endpoint().listen = true;
    microphone->ReadBackMic(settings);
    EXPECT_TRUE(settings.listen);
    EXPECT_EQ(view.listen, true);
    EXPECT_EQ(view.mute, false) << "the listen switch is a control of its own";

    // A store that cannot be read keeps what was last known.
    endpoint().listenReadFails = true;
    microphone->ReadBackMic(settings);
    EXPECT_TRUE(settings.listen);
}

TEST_F(CoreAudioMicrophone, ListenSwitchShowsWhatTheEndpointTook) {
    // The audio service is installed and running so that the check below can see switching listen
    // makes no request of it.
    services.Install(u"audiosrv", SimService{kServiceRunning, 1});
    EXPECT_EQ(microphone->SwitchListening(settings, true), ListenOutcome::kSet);
    EXPECT_EQ(endpoint().listen, true);
    EXPECT_TRUE(settings.listen);
    EXPECT_EQ(view.listen, true);
    EXPECT_TRUE(services.At(u"audiosrv").requests.empty()) << "no audio service restart";

    // Refused for want of rights: the control goes back to what Windows still has.
    endpoint().listenWriteDenied = true;
    // When writing is denied, the outcome asks for administrator rights. Settings and view go back
    // to what the endpoint still holds, true, not to the requested false, and the endpoint is not
    // left held.
    EXPECT_EQ(microphone->SwitchListening(settings, false), ListenOutcome::kNeedsAdministrator);
    EXPECT_EQ(endpoint().listen, true);
    EXPECT_TRUE(settings.listen);
    EXPECT_EQ(view.listen, true);
    EXPECT_FALSE(microphone->EndpointHeld());
}

TEST_F(CoreAudioMicrophone, ListenWithoutItsEndpointChangesNothing) {
    endpoint().friendlyName = u"Microphone (Webcam)";
    // With no matching endpoint the switch reports kFailed, never writes listen, and shows the
    // switch off.
    EXPECT_EQ(microphone->SwitchListening(settings, true), ListenOutcome::kFailed);
    EXPECT_FALSE(endpoint().listen.has_value());
    EXPECT_EQ(view.listen, false);
}

TEST_F(CoreAudioMicrophone, CaptureFeedsTheMeterWhileRunning) {
    // The widths expected below are what this simulated source yields: 202 for this source on the
    // 203 px meter.
    wave.source = {32, 20};
    microphone->StartLevelCapture();
    ASSERT_TRUE(microphone->LevelCaptureRunning());
    ASSERT_TRUE(wave.lastFormat.has_value());
    // The capture asks for 8000 Hz, 8 bits, mono, so a 50 ms buffer holds 400 one-byte samples.
    EXPECT_EQ(wave.lastFormat->samplesPerSecond, 8000u);
    EXPECT_EQ(wave.lastFormat->bitsPerSample, 8);
    EXPECT_EQ(wave.lastFormat->channels, 1);

    // 200 ms at 50 ms a buffer gives four completions, and each one draws one width.
    RunFor(200);  // four buffers of 50 ms
    EXPECT_EQ(view.widths, (std::vector<int32_t>(4, 202)));

    // The new source shows from the next buffer on: two more widths in 100 ms, then one in 50 ms,
    // seven in all.
    wave.source = {1, 20};
    RunFor(100);
    EXPECT_EQ(view.widths.back(), 18);
    wave.source = {};
    RunFor(50);
    EXPECT_EQ(view.widths.back(), 0);
    EXPECT_EQ(view.widths.size(), 7u);

    // Stop must leave no device open and no buffer live by the time it returns.
    microphone->StopLevelCapture();
    EXPECT_FALSE(microphone->LevelCaptureRunning());
    EXPECT_EQ(wave.OpenDeviceCount(), 0u);
    EXPECT_EQ(wave.LiveBufferCount(), 0u);
    // The buffers the reset handed back arrive after the stop and are not ours any more.
    RunFor(500);
    EXPECT_EQ(view.widths.size(), 7u);
}

TEST_F(CoreAudioMicrophone, DeviceRemovalEndsTheCapture) {
    wave.source = {32, 20};
    // The endpoint is held and the capture running before the removal, so the forget has both to
    // drop.
    microphone->FindCaptureEndpoint();
    microphone->StartLevelCapture();
    // The clock moves 50 ms with no pump, so a completion can be left waiting across the forget;
    // RunFor below hands it over, and it must draw nothing.
    clock.Advance(50);
    microphone->ForgetEndpointAndCapture();
    EXPECT_FALSE(microphone->EndpointHeld());
    EXPECT_EQ(wave.OpenDeviceCount(), 0u) << "no wave-in handle left behind";
    RunFor(500);
    EXPECT_TRUE(view.widths.empty());

    // On arrival the capture opens again.
    microphone->StartLevelCapture();
    RunFor(50);
    EXPECT_EQ(view.widths, std::vector<int32_t>{202});
    microphone->StopLevelCapture();
}

TEST_F(CoreAudioMicrophone, NoCaptureDeviceLeavesTheBar) {
    // Opening fails, so nothing runs and stop has no device to close: closeCount stays 0.
    wave.openFails = true;
    microphone->StartLevelCapture();
    EXPECT_FALSE(microphone->LevelCaptureRunning());
    RunFor(200);
    EXPECT_TRUE(view.widths.empty());
    microphone->StopLevelCapture();
    EXPECT_EQ(wave.closeCount, 0);
}

TEST_F(CoreAudioMicrophone, SecondStartKeepsTheRunningCapture) {
    // A second start while running opens nothing new: still one device and the same two live
    // buffers, closed once on stop.
    microphone->StartLevelCapture();
    microphone->StartLevelCapture();
    EXPECT_EQ(wave.OpenDeviceCount(), 1u);
    EXPECT_EQ(wave.LiveBufferCount(), 2u);
    microphone->StopLevelCapture();
    EXPECT_EQ(wave.closeCount, 1);
}

class MixerMicrophone : public MicrophoneTest {
  protected:
    MixerMicrophone() {
        // One capture device whose path carries the fixture's VID and PID, and one mixer with a
        // wave-in destination. Its line holds a mux control at value 1, and its microphone source
        // holds volume 32768 of 65535 and mute 0.
        audio.captureDevices = {CaptureDeviceEntry{
            true, u"USB Audio Device", u"\\\\?\\USB#VID_0C76&PID_161B&MI_00#6&1&0#{x}"}};
        SimMixer mixer;
        SimMixerDestination waveIn;
        waveIn.line = {
            kMixerComponentDestinationWaveIn, u"USB Audio Device", {{kMixerControlMux, 0, 1, 1}}};
        waveIn.sources = {{kMixerComponentSourceMicrophone,
                           u"",
                           {{kMixerControlVolume, 0, 65535, 32768}, {kMixerControlMute, 0, 1, 0}}}};
        mixer.destinations = {waveIn};
        audio.mixers = {mixer};
        // Class 5 takes the mixer path.
        Make(5);
    }
    // A negative index gives the wave-in line's mux, which carries boost on this path; 0 and 1
    // give the source's volume and mute.
    SimMixerControl& control(int index) {
        return index < 0 ? audio.mixers[0].destinations[0].line.controls[0]
                         : audio.mixers[0].destinations[0].sources[0].controls[index];
    }
};

TEST_F(MixerMicrophone, ReadBackFromTheMixer) {
    EXPECT_FALSE(microphone->FindCaptureEndpoint()) << "no endpoint before version 6";
    microphone->ReadBackMic(settings);
    EXPECT_EQ(settings.micGain, 50);  // 32768 / 65535 × 100, truncated
    EXPECT_TRUE(settings.micBoost);
    EXPECT_FALSE(settings.micMute);
    EXPECT_EQ(view.value, "50");
    EXPECT_EQ(view.boost, true);
    EXPECT_EQ(view.mute, false);
    // The mixer path never touches endpoints.
    EXPECT_EQ(audio.endpointCalls, 0);
}

TEST_F(MixerMicrophone, SetsVolumeMuxAndMute) {
    microphone->ApplyGainPlace(settings, 169);  // 36 %
    // 36 × 65535 / 100 is 23592.6, kept as 23592 in unsigned arithmetic, while the trace line
    // keeps the dragged 36 rather than the value read back.
    EXPECT_EQ(control(0).value, 36u * 65535u / 100u);
    EXPECT_EQ(settings.micGain, 35) << "23592 / 65535 reads back below 36";
    EXPECT_EQ(system.traceLines, std::vector<std::u16string>{u" 36\n"});

    // Boost off writes 0 to the line's mux, and mute on writes 1 to the source's mute.
    microphone->SetBoost(false);
    EXPECT_EQ(control(-1).value, 0u);
    microphone->SetMute(true);
    EXPECT_EQ(control(1).value, 1u);
}

TEST_F(MixerMicrophone, ControlWithoutRangeEndsTheReadBack) {
    // A zero maximum stops the read-back before the gain is stored or any switch is shown.
    control(0).maximum = 0;
    settings.micGain = 7;
    microphone->ReadBackMic(settings);
    EXPECT_EQ(settings.micGain, 7);
    EXPECT_FALSE(view.boost.has_value());
}

}  // namespace
}  // namespace tonedeck
