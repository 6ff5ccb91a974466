// Finding the device's microphone in Windows and the operations on it, against the simulated
// audio system, registry and services.

#include <gtest/gtest.h>

#include "common/text.h"
#include "panel/device/capture_endpoint.h"
#include "panel/device/listen_to_device.h"
#include "panel/device/mixer_control.h"
#include "platform/sim/sim_audio_system.h"
#include "platform/sim/sim_clock.h"
#include "platform/sim/sim_registry.h"
#include "platform/sim/sim_service_manager.h"

namespace tonedeck {
namespace {

// These IDs match the vid_0c76 and pid_161b parts of the device paths used below, and every lookup
// in these tests is given them.
constexpr uint16_t kVendor = 0x0C76;
constexpr uint16_t kProduct = 0x161B;

// Passing false for hasGuid builds an entry the capture-name lookup must skip, as the primary
// driver row shows.
CaptureDeviceEntry Device(std::u16string name, std::u16string path, bool hasGuid = true) {
    return CaptureDeviceEntry{hasGuid, std::move(name), std::move(path)};
}

// Builds an endpoint with only an ID and a friendly name, leaving every other simulated field at
// its default.
SimCaptureEndpoint NamedEndpoint(std::u16string id, std::u16string name) {
    SimCaptureEndpoint endpoint;
    endpoint.id = std::move(id);
    endpoint.friendlyName = std::move(name);
    return endpoint;
}

// Each row runs in a fresh simulated audio system; the path prefix matches regardless of letter
// case, a path shorter than the prefix or an empty one never matches, and with several matches the
// later one replaces the earlier.
TEST(CaptureName, LastDeviceOnTheDevicesInterfaceWins) {
    struct Row {
        const char* name;
        std::vector<CaptureDeviceEntry> devices;
        std::u16string expected;
    };
    const std::u16string ours = u"\\\\?\\usb#vid_0c76&pid_161b&mi_00#7&1&0#{guid}\\global";
    const std::vector<Row> rows = {
        {"lower-case path matches", {Device(u"Headset", ours)}, u"Headset"},
        {"other product", {Device(u"Other", u"\\\\?\\USB#VID_0C76&PID_1620&MI_00#x")}, u""},
        {"primary driver has no GUID", {Device(u"Primary", ours, false)}, u""},
        {"path shorter than the prefix", {Device(u"Short", u"\\\\?\\USB#VID_0C76")}, u""},
        {"no path known", {Device(u"Unknown", u"")}, u""},
        {"last match wins",
         {Device(u"First", ours), Device(u"Webcam", u"\\\\?\\usb#vid_046d&pid_0825#1"),
          Device(u"Second", ours)},
         u"Second"},
    };
    for (const Row& row : rows) {
        SimAudioSystem audio;
        audio.captureDevices = row.devices;
        EXPECT_EQ(FindCaptureName(audio, kVendor, kProduct), row.expected) << row.name;
    }

    // A 300-character name is cut so that it fits kCaptureNameChars with one place to spare.
    SimAudioSystem longName;
    longName.captureDevices = {Device(std::u16string(300, u'x'), ours)};
    EXPECT_EQ(FindCaptureName(longName, kVendor, kProduct).size(), kCaptureNameChars - 1);
}

// The endpoint from AddUsbMicrophone is pushed to second place by inserting a webcam endpoint
// before it, so the lookup must pass over an active endpoint whose name does not match.
TEST(CaptureEndpoint, FirstActiveEndpointWhoseNameHoldsTheCaptureName) {
    SimAudioSystem audio;
    AddUsbMicrophone(audio, {});
    const std::u16string ours = audio.endpoints[0].id;
    audio.endpoints.insert(audio.endpoints.begin(),
                           NamedEndpoint(u"other", u"Microphone (Webcam C270)"));
    EXPECT_EQ(OpenCaptureEndpoint(audio, kVendor, kProduct), ours);

    // The substring test is case-sensitive.
    audio.endpoints[1].friendlyName = u"Microphone (usb pnp sound device)";
    EXPECT_EQ(OpenCaptureEndpoint(audio, kVendor, kProduct), std::nullopt);

    audio.endpoints[1].friendlyName = u"Microphone (USB PnP Sound Device)";
    audio.endpoints[1].active = false;
    EXPECT_EQ(OpenCaptureEndpoint(audio, kVendor, kProduct), std::nullopt) << "not active";

    audio.endpoints[1].active = true;
    // The read failure is set on the webcam endpoint in front, so one failed name read ends the
    // whole search instead of being skipped.
    audio.endpoints[0].nameReadFails = true;
    EXPECT_EQ(OpenCaptureEndpoint(audio, kVendor, kProduct), std::nullopt) << "a failed read";

    audio.endpoints[0].nameReadFails = false;
    audio.enumeratorFails = true;
    EXPECT_EQ(OpenCaptureEndpoint(audio, kVendor, kProduct), std::nullopt);

    audio.enumeratorFails = false;
    // With product 0x1620 no capture device matches, so the capture name is empty and no endpoint
    // is chosen.
    EXPECT_EQ(OpenCaptureEndpoint(audio, kVendor, 0x1620), std::nullopt) << "no capture name";
}

TEST(CaptureEndpoint, GainMuteAndBoostOperations) {
    SimAudioSystem audio;
    AddUsbMicrophone(audio, {});
    SimCaptureEndpoint& endpoint = audio.endpoints[0];
    const std::u16string id = endpoint.id;

    // The percent is the step scaled by 100 over stepCount - 1 and truncated: 50 * 100 / 100 gives
    // 50, and 21 * 100 / 64 gives 32.8, kept as 32.
    int percent = -1;
    endpoint.stepCount = 101;
    endpoint.step = 50;
    EXPECT_EQ(GetMicGain(audio, id, percent), kEndpointOk);
    EXPECT_EQ(percent, 50);
    endpoint.stepCount = 65;
    endpoint.step = 21;  // 2100 / 64
    EXPECT_EQ(GetMicGain(audio, id, percent), kEndpointOk);
    EXPECT_EQ(percent, 32);
    // A single step leaves no range to divide by, so the call reports kEndpointNoSteps and leaves
    // percent as it was.
    endpoint.stepCount = 1;
    percent = -1;
    EXPECT_EQ(GetMicGain(audio, id, percent), kEndpointNoSteps);
    EXPECT_EQ(percent, -1);

    // Percentages become a scalar out of 1: 37 gives 0.37, 0 stays 0 and 140 is held to 1.0, and
    // each call is recorded in scalarsSet.
    endpoint.stepCount = 101;
    EXPECT_EQ(SetMicGain(audio, id, 37), kEndpointOk);
    EXPECT_EQ(SetMicGain(audio, id, 0), kEndpointOk);
    EXPECT_EQ(SetMicGain(audio, id, 140), kEndpointOk);
    ASSERT_EQ(endpoint.scalarsSet.size(), 3u);
    EXPECT_FLOAT_EQ(endpoint.scalarsSet[0], 0.37f);
    EXPECT_EQ(endpoint.scalarsSet[1], 0.0f);
    EXPECT_FLOAT_EQ(endpoint.scalarsSet[2], 1.0f);

    bool flag = false;
    EXPECT_EQ(SetMicMute(audio, id, true), kEndpointOk);
    EXPECT_EQ(GetMicMute(audio, id, flag), kEndpointOk);
    EXPECT_TRUE(flag);
    EXPECT_EQ(SetMicBoost(audio, id, true), kEndpointOk);
    EXPECT_TRUE(endpoint.autoGainControl);
    // Without automatic gain control on the endpoint both boost calls fail, as does a call on an
    // endpoint ID that does not exist.
    endpoint.hasAutoGainControl = false;
    EXPECT_EQ(GetMicBoost(audio, id, flag), kEndpointCallFailed);
    EXPECT_EQ(SetMicBoost(audio, id, false), kEndpointCallFailed);
    EXPECT_EQ(GetMicMute(audio, u"gone", flag), kEndpointCallFailed);
}

// A mixer whose wave-in line targets `target`; the controls sit on the line or on a source.
SimMixer Mixer(std::u16string target, std::vector<SimMixerControl> lineControls,
               std::vector<SimMixerLine> sources = {}) {
    // The speakers destination comes first and carries the same target name, so a lookup has to
    // pick the wave-in destination by its component type rather than by name.
    SimMixer mixer;
    SimMixerDestination speakers;
    speakers.line.componentType = 0x4;  // speakers
    speakers.line.targetName = target;
    speakers.line.controls = {{kMixerControlVolume, 0, 65535, 999}};
    SimMixerDestination waveIn;
    waveIn.line = {kMixerComponentDestinationWaveIn, target, std::move(lineControls)};
    waveIn.sources = std::move(sources);
    mixer.destinations = {speakers, waveIn};
    return mixer;
}

// Run passes minimum and maximum by reference, so each successful call leaves the found control's
// range in the fixture.
class MixerTest : public ::testing::Test {
  protected:
    MixerTest() {
        audio.captureDevices = {
            Device(u"USB PnP Sound Device", u"\\\\?\\USB#VID_0C76&PID_161B&MI_00#1")};
    }
    int Run(MixerOperation operation, uint32_t& value) {
        return MixerControl(audio, operation, value, minimum, maximum, kVendor, kProduct);
    }
    SimAudioSystem audio;
    uint32_t minimum = 0;
    uint32_t maximum = 0;
};

// The first mixer has another target, the second has no destinations, and the third matches
// although its target is in lower case, so the target comparison ignores letter case.
TEST_F(MixerTest, FindsTheControlOnTheLineOrOnAMicrophoneSource) {
    SimMixer other = Mixer(u"Realtek HD Audio", {{kMixerControlVolume, 0, 65535, 1}});
    SimMixer render;
    render.destinations = {};  // no wave-in line at all
    SimMixer ours =
        Mixer(u"usb pnp sound device", {{kMixerControlMux, 0, 1, 1}},
              {{0x1008, u"", {{kMixerControlVolume, 0, 65535, 7}}},  // line in
               {kMixerComponentSourceMicrophone,
                u"",
                {{kMixerControlVolume, 0, 65535, 32768}, {kMixerControlMute, 0, 1, 1}}}});
    audio.mixers = {other, render, ours};

    uint32_t value = 0;
    // Volume comes from the microphone source's first control, passing over the line-in source
    // that also has a volume control.
    ASSERT_EQ(Run(MixerOperation::kGetVolume, value), 1);
    EXPECT_EQ(value, 32768u) << "the line-in source is skipped";
    EXPECT_EQ(minimum, 0u);
    EXPECT_EQ(maximum, 65535u);
    ASSERT_EQ(Run(MixerOperation::kGetBoost, value), 1);
    EXPECT_EQ(value, 1u) << "found on the wave-in line itself";
    ASSERT_EQ(Run(MixerOperation::kGetMute, value), 1);
    EXPECT_EQ(value, 1u);

    value = 0;
    // A set writes the fixture's value into the control found, here the mux on the wave-in line,
    // and leaves the other mixers alone.
    ASSERT_EQ(Run(MixerOperation::kSetBoost, value), 1);
    EXPECT_EQ(audio.mixers[2].destinations[1].line.controls[0].value, 0u);
    value = 24248;
    ASSERT_EQ(Run(MixerOperation::kSetVolume, value), 1);
    EXPECT_EQ(audio.mixers[2].destinations[1].sources[1].controls[0].value, 24248u);
    EXPECT_EQ(audio.mixers[0].destinations[1].line.controls[0].value, 1u) << "other untouched";
    EXPECT_EQ(audio.OpenMixerCount(), 0u) << "every mixer closed again";
}

TEST_F(MixerTest, NoLineOrNoControlFails) {
    // On failure the call returns 0 and leaves value as it was.
    uint32_t value = 5;
    audio.mixers = {Mixer(u"USB PnP Sound Device", {{kMixerControlVolume, 0, 65535, 1}})};
    EXPECT_EQ(Run(MixerOperation::kGetMute, value), 0) << "the line has no mute";
    EXPECT_EQ(value, 5u);

    // A target that only begins with the capture name does not count; the names must be equal
    // apart from letter case.
    audio.mixers = {Mixer(u"USB PnP Sound Device 2", {{kMixerControlMute, 0, 1, 1}})};
    EXPECT_EQ(Run(MixerOperation::kGetMute, value), 0) << "names must be equal";

    // With no capture devices the capture name is empty, and an empty target still does not match
    // it.
    audio.mixers = {Mixer(u"", {{kMixerControlMute, 0, 1, 1}})};
    audio.captureDevices.clear();
    EXPECT_EQ(Run(MixerOperation::kGetMute, value), 0) << "no capture name matches no line";
    EXPECT_EQ(audio.OpenMixerCount(), 0u);
}

// The listening values sit under each capture endpoint's Properties key below this path; the two
// value names differ only in their final index.
constexpr char16_t kCapture[] =
    u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\MMDevices\\Audio\\Capture";
constexpr char16_t kListen1[] = u"{24dbb0fc-9311-4b3d-9cf0-18ff155639d4},1";
constexpr char16_t kListen4[] = u"{24dbb0fc-9311-4b3d-9cf0-18ff155639d4},4";

// Reads from the native registry view only, so a value written to the 32-bit view would not be
// found here.
std::optional<RegistryValue> Listen(SimRegistry& registry, const std::u16string& guid,
                                    const char16_t* name) {
    return registry.Value(RegistryRoot::kLocalMachine, SimRegistryView::kNative,
                          std::u16string(kCapture) + u"\\" + guid + u"\\Properties", name);
}

// Only {a} and {c} hold the lower-case vid_0c76&pid_161b text, so only they receive both listening
// values as binary data; the others, including {f} with a Properties key but no endpoint entry,
// get nothing.
TEST(ListenToDevice, WritesEveryMatchingEndpointInTheNativeView) {
    SimRegistry registry;
    registry.windows64 = true;
    PutCaptureEndpointKey(registry, u"{a}", u"{2}.\\\\?\\usb#vid_0c76&pid_161b&mi_00#7&1#{x}");
    PutCaptureEndpointKey(registry, u"{b}", u"{2}.\\\\?\\usb#vid_046d&pid_0825#1#{x}");
    PutCaptureEndpointKey(registry, u"{c}", u"{2}.\\\\?\\usb#vid_0c76&pid_161b&mi_00#8&2#{x}");
    // Upper-case hexadecimal does not match the lower-case search texts.
    PutCaptureEndpointKey(registry, u"{d}", u"{1}.USB\\VID_0C76&PID_161B&MI_00\\7&1");
    // A text that begins with the vendor is not taken.
    PutCaptureEndpointKey(registry, u"{e}", u"c76 161b");
    registry.PutKey(RegistryRoot::kLocalMachine, SimRegistryView::kNative,
                    std::u16string(kCapture) + u"\\{f}\\Properties");

    SetListenToDevice(registry, true, kVendor, kProduct);
    const auto on = ListenValue(true);
    for (const char16_t* guid : {u"{a}", u"{c}"}) {
        for (const char16_t* name : {kListen1, kListen4}) {
            const auto value = Listen(registry, guid, name);
            ASSERT_TRUE(value.has_value()) << U16ToUtf8(guid);
            EXPECT_EQ(value->type, RegistryType::kBinary);
            EXPECT_EQ(value->data, std::vector<uint8_t>(on.begin(), on.end()));
        }
    }
    for (const char16_t* guid : {u"{b}", u"{d}", u"{e}", u"{f}"}) {
        EXPECT_FALSE(Listen(registry, guid, kListen1).has_value()) << U16ToUtf8(guid);
    }
    // Two flushes and no key left open are expected, and on a 64-bit system nothing is written to
    // the 32-bit view.
    EXPECT_EQ(registry.flushCount, 2);
    EXPECT_EQ(registry.OpenKeyCount(), 0u);
    EXPECT_FALSE(registry.KeyExists(RegistryRoot::kLocalMachine, SimRegistryView::kWow32,
                                    std::u16string(kCapture) + u"\\{a}\\Properties"));

    // Switching off rewrites the same values with bytes 8 and 9 cleared.
    SetListenToDevice(registry, false, kVendor, kProduct);
    const auto value = Listen(registry, u"{a}", kListen4);
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(value->data[8], 0x00);
    EXPECT_EQ(value->data[9], 0x00);
}

// Each row installs the service as AudioSrv and reads it back as audiosrv, so service names are
// found regardless of case. A request of "1" is the stop and "start" the start; each poll sleeps
// 100 ms, so 1000 polls make the 100 s limit.
TEST(RestartAudioService, StopsPollsAndStarts) {
    struct Row {
        const char* name;
        SimService service;
        int result;
        std::vector<std::u16string> requests;
        std::size_t polls;
    };
    // The second field is the query at which a running service reports stopped; at 3 the first two
    // queries still find it stopping, which gives two polls.
    SimService running{kServiceRunning, 3};
    SimService stopped{kServiceStopped};
    SimService refusesStop = running;
    refusesStop.refusesStop = true;
    SimService stuck = running;
    stuck.ignoresStop = true;
    SimService refusesStart = running;
    refusesStart.refusesStart = true;
    const std::vector<Row> rows = {
        {"running: stop, settled at the third query, start",
         running,
         kRestartDone,
         {u"1", u"start"},
         2},
        {"stopped: only started", stopped, kRestartDone, {u"start"}, 0},
        {"stop refused: no start", refusesStop, kRestartStopFailed, {u"1"}, 0},
        {"stop-pending for ever: 100 s, no start", stuck, kRestartStopTimedOut, {u"1"}, 1000},
        {"start refused", refusesStart, kRestartStartFailed, {u"1", u"start"}, 2},
    };
    for (const Row& row : rows) {
        SimServiceManager services;
        SimClock clock;
        services.Install(u"AudioSrv", row.service);
        EXPECT_EQ(RestartAudioService(services, clock), row.result) << row.name;
        EXPECT_EQ(services.At(u"audiosrv").requests, row.requests) << row.name;
        EXPECT_EQ(clock.sleeps().size(), row.polls) << row.name;
        EXPECT_EQ(clock.TickCount(), row.polls * 100) << row.name;
        EXPECT_EQ(services.OpenHandleCount(), 0u) << row.name;
    }

    // With no service installed at all, the restart reports a failed start.
    SimServiceManager none;
    SimClock clock;
    EXPECT_EQ(RestartAudioService(none, clock), kRestartStartFailed) << "no such service";
}

// Clicking with false writes the listen value with byte 8 cleared and restarts the audio service
// found under its lower-case name.
TEST(ListenToDevice, ClickSwitchesOffRestartsAndWaits) {
    SimRegistry registry;
    registry.windows64 = true;
    PutCaptureEndpointKey(registry, u"{a}", u"{2}.\\\\?\\usb#vid_0c76&pid_161b&mi_00#7&1#{x}");
    SimServiceManager services;
    services.Install(u"audiosrv", SimService{kServiceRunning, 1});
    SimClock clock;
    ListenToDeviceClicked(registry, services, clock, false, kVendor, kProduct);
    const auto value = Listen(registry, u"{a}", kListen1);
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(value->data[8], 0);
    EXPECT_EQ(services.At(u"audiosrv").requests, (std::vector<std::u16string>{u"1", u"start"}));
    // Stopped at the first look: no pause before the start, then the settling time.
    EXPECT_EQ(clock.sleeps(), (std::vector<uint32_t>{300}));
}

// The switch through the endpoint's property store, and the registry with a restart of the
// audio service where the store refuses it.
TEST(SwitchListening, StoreFirstThenRegistryThenAPlainNo) {
    // Each row sets whether the property store refuses the write, whether the endpoint is active,
    // whether the registry holds and permits the endpoint key and whether the service refuses to
    // start, then checks the outcome and where the switch landed.
    struct Row {
        const char* name;
        bool storeDenied;
        bool endpointKnownToTheStore;
        bool registryHasTheEndpoint;
        bool registryDenied;
        bool serviceRefusesStart;
        ListenOutcome outcome;
        bool storeOn;
        bool registryOn;
        std::vector<std::u16string> serviceRequests;
    };
    // A refused store falls back to the registry and a restart; with the registry denied as well,
    // the outcome asks for administrator rights and the service gets no requests.
    const std::vector<Row> rows = {
        {"the store takes it: no restart",
         false,
         true,
         true,
         false,
         false,
         ListenOutcome::kSet,
         true,
         false,
         {}},
        {"store refused, registry written, service restarted",
         true,
         true,
         true,
         false,
         false,
         ListenOutcome::kSetWithRestart,
         false,
         true,
         {u"1", u"start"}},
        {"store refused, service will not start again",
         true,
         true,
         true,
         false,
         true,
         ListenOutcome::kRestartFailed,
         false,
         true,
         {u"1", u"start"}},
        {"no rights for either: nothing restarted",
         true,
         true,
         true,
         true,
         false,
         ListenOutcome::kNeedsAdministrator,
         false,
         false,
         {}},
        {"no such endpoint anywhere",
         false,
         false,
         false,
         false,
         false,
         ListenOutcome::kFailed,
         false,
         false,
         {}},
    };
    for (const Row& row : rows) {
        SimAudioSystem audio;
        AddUsbMicrophone(audio, {});
        SimCaptureEndpoint& endpoint = audio.endpoints[0];
        endpoint.listenWriteDenied = row.storeDenied;
        if (!row.endpointKnownToTheStore) endpoint.active = false;
        SimRegistry registry;
        registry.windows64 = true;
        // The denied key is the endpoint's Properties key, the same one Listen reads for {a}.
        const std::u16string properties = std::u16string(kCaptureEndpointsKey) + u"\\{a}";
        if (row.registryHasTheEndpoint) {
            PutCaptureEndpointKey(registry, u"{a}",
                                  u"{2}.\\\\?\\usb#vid_0c76&pid_161b&mi_00#7&1#{x}");
        }
        if (row.registryDenied) registry.DenyKey(properties + u"\\Properties");
        SimServiceManager services;
        SimService service{kServiceRunning, 1};
        service.refusesStart = row.serviceRefusesStart;
        services.Install(u"audiosrv", service);
        SimClock clock;
        // The four simulated systems go in as one aggregate, followed by the endpoint ID, the
        // wanted state and the device IDs.
        EXPECT_EQ(SwitchListening({audio, registry, services, clock}, endpoint.id, true, kVendor,
                                  kProduct),
                  row.outcome)
            << row.name;
        // An unset listen flag counts as off; the registry counts as on only when byte 8 of the
        // first listen value is 0xFF.
        EXPECT_EQ(endpoint.listen.value_or(false), row.storeOn) << row.name;
        const auto value = Listen(registry, u"{a}", kListen1);
        EXPECT_EQ(value.has_value() && value->data[8] == 0xFF, row.registryOn) << row.name;
        EXPECT_EQ(services.At(u"audiosrv").requests, row.serviceRequests) << row.name;
    }
}

}  // namespace
}  // namespace tonedeck
