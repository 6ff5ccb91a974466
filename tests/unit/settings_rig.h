/*
 * A settings controller and a device presence are built over a simulated device world, with the
 * HID bus and the driver control wrapped so that every output report and driver request is
 * appended to one shared timeline before it is forwarded. Presence polling runs on SimClock
 * timers, and each tick calls presence.OnPollTimer. The view, microphone and profile hooks are
 * fakes that record event strings for tests to compare. Reports builds the expected HID output
 * reports, and TimelineShape reduces a timeline to a short list of kinds. A test constructs the
 * rig, calls Start, feeds device notices with Deliver and calls ClearLogs between phases.
 */
#pragma once
// A settings controller with device presence on a simulated world, recording fakes for the
// window-facing ports, and one timeline of HID output reports and driver requests in the order
// they went out.

#include <cstdio>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/des.h"
#include "panel/device/device_presence.h"
#include "panel/settings/settings_controller.h"
#include "platform/sim/sim_clock.h"
#include "platform/sim/sim_device_world.h"
#include "platform/sim/sim_file_system.h"
#include "ports/forwarding_ports.h"

namespace tonedeck::test {

// Presence looks for AudioConfig.cfg in this folder, which the constructor fills.
inline constexpr char16_t kRigAppDir[] = u"C:\\Program Files\\Tonedeck\\";
// The view reports this layout, which is the same field the speaker-field tests use: centre
// 200,150 and size 100.
inline const SpeakerField kRigField{200, 150, 100};

// "hid" for an output report of the sound device, "driver" for a driver request.
struct TrafficEvent {
    // Either "hid" or "driver". TimelineShape treats everything that is not "hid" as a driver
    // request.
    std::string kind;
    std::vector<uint8_t> bytes;  // report bytes, or the request's input record
    uint32_t code = 0;           // driver requests
};

// Records each output report before forwarding it, so a report is logged even when the inner bus
// refuses it.
class TimelineHidBus : public ForwardingHidBus {
  public:
    TimelineHidBus(HidBus& inner, std::vector<TrafficEvent>& timeline)
        : ForwardingHidBus(inner), timeline_(timeline) {}
    bool SetOutputReport(DeviceHandle handle, std::span<const uint8_t> report) override {
        timeline_.push_back({"hid", {report.begin(), report.end()}, 0});
        return inner_.SetOutputReport(handle, report);
    }

  private:
    std::vector<TrafficEvent>& timeline_;
};

// The driver counterpart of TimelineHidBus. It writes to the same timeline, which keeps HID and
// driver traffic in one order.
class TimelineIoControl : public ForwardingIoControl {
  public:
    TimelineIoControl(IoControl& inner, std::vector<TrafficEvent>& timeline)
        : ForwardingIoControl(inner), timeline_(timeline) {}
    bool Control(DeviceHandle handle, uint32_t code, std::span<const uint8_t> input,
                 std::span<uint8_t> output, uint32_t& bytesReturned) override {
        timeline_.push_back({"driver", {input.begin(), input.end()}, code});
        return inner_.Control(handle, code, input, output, bytesReturned);
    }

  private:
    std::vector<TrafficEvent>& timeline_;
};

class ClockPresenceTimer : public PresenceTimer {
  public:
    ClockPresenceTimer(SimClock& clock, std::function<void()> onTick)
        : clock_(clock), onTick_(std::move(onTick)) {}
    void Start() override {
        // Start does nothing while the timer is running, so repeated calls never start a second
        // timer.
        if (!running()) id_ = clock_.StartTimer(kPresencePollMs, onTick_);
    }
    void Stop() override {
        clock_.StopTimer(id_);
        // An id of 0 marks "no timer" for running().
        id_ = 0;
    }
    // Both conditions are required, so a timer that the clock itself has stopped also reads as not
    // running.
    bool running() const { return id_ != 0 && clock_.TimerRunning(id_); }

  private:
    SimClock& clock_;
    std::function<void()> onTick_;
    int id_ = 0;
};

class RecordingView : public SettingsView {
  public:
    // Tests set page to choose which page the controller believes is showing.
    SettingsPage ShowingPage() const override { return page; }
    SpeakerField SpeakerFieldLayout() const override { return kRigField; }
    void CenterEqSliders() override { events.push_back("center sliders"); }
    void ShowPreset(int preset) override { events.push_back("show S" + std::to_string(preset)); }
    void Show3DValues() override { events.push_back("show 3D"); }
    void ShowEffect() override { events.push_back("show effect"); }
    void ShowSpeakers() override { events.push_back("show speakers"); }
    void ShowLed() override { events.push_back("show LED"); }
    void ShowDeviceLabel(bool active) override {
        // Records the label state as one of two fixed strings rather than as a bool.
        events.push_back(active ? "LabelActive" : "LabelUnactive");
    }
    void ShowNoDeviceWarning() override { events.push_back("warning"); }
    // Keeps only the latest state, not a history, so tests check the final value.
    void ShowSyncToDevice(bool on) override { syncShown = on; }

    SettingsPage page = SettingsPage::kEq;
    bool syncShown = false;
    std::vector<std::string> events;
};

// endpointFound lets a test simulate a missing capture endpoint.
class FakeMicrophone : public MicrophoneControl {
  public:
    bool FindCaptureEndpoint() override {
        events.push_back("find endpoint");
        return endpointFound;
    }
    void StartLevelCapture() override { events.push_back("start capture"); }
    void StopLevelCapture() override { events.push_back("stop capture"); }
    void ReadBackMic(SoundSettings& settings) override {
        events.push_back("read back");
        // Writes the fake gain into the settings so a test can see that the read-back happened.
        settings.micGain = gain;
    }
    void ClearLevelBar() override { events.push_back("clear level bar"); }
    void ForgetEndpointAndCapture() override { events.push_back("forget"); }

    bool endpointFound = true;
    int gain = 42;
    std::vector<std::string> events;
};

class FakeProfile : public ProfileHook {
  public:
    void LoadLastProfile() override { events.push_back("load last profile"); }
    void SaveLastProfile() override { events.push_back("save last profile"); }
    // Each identity the controller reports as arrived, in order.
    std::vector<DeviceIdentity> arrivals;
    void DeviceArrived(const DeviceIdentity& identity) override { arrivals.push_back(identity); }
    std::vector<std::string> events;
};

// Builds an AudioConfig.cfg holding one hardware-ID entry. The entry is the pattern followed by
// the code MakeEntryCode computes for that pattern.
inline std::string GroupFileText() {
    const std::string pattern = "USB\\VID_0C76&PID_16XX&REV_0100&MI_00";
    return "[USB_VID_PID]\r\nID1=" + pattern + "," + MakeEntryCode(pattern) + "\r\n";
}

// Members are initialized in declaration order, not in the order of the initializer list. The
// timeline, files, world and clock therefore exist before the wrappers and channels that hold
// references to them.
struct SettingsRig {
    explicit SettingsRig(OsClass osClass = 6)
        : hidBus(world.hidBus(), timeline),
          ioControl(world.ioControl(), timeline),
          hid(hidBus),
          driver(ioControl),
          timer(clock, [this] { presence.OnPollTimer(); }),
          controller(settings, {hid, driver, presence, clock, view, mic, profile}, osClass),
          presence({files, world.deviceTree(), hid, driver, timer, controller}, kRigAppDir) {
        files.PutFile(std::u16string(kRigAppDir) + u"AudioConfig.cfg", GroupFileText());
        // The window's design places, before the reset puts the speakers in their circle.
        settings.speakerPlaces.fill({200, 150});
    }

    // Start-up as the window runs it: detection, the reset, the last profile.
    void Start() {
        // Start-up order: detection first, then the reset, then the last profile.
        presence.DetectDevice(DetectMode::kStartUp);
        controller.ResetSettings();
        controller.LoadLastProfile();
    }

    void Deliver() {
        // TakeNotices drains the world's pending device notices, and each one is handed to
        // presence in order.
        for (const DeviceChange& change : world.TakeNotices()) presence.OnDeviceChange(change);
    }

    void ClearLogs() {
        // Skipped until a test sets sound, because -1 means no sound device has been added.
        if (sound >= 0) world.Firmware(sound).ClearLog();
        world.filterDriver().ClearRequests();
        // Also clears the timeline, so TimelineShape afterwards covers only the next phase.
        timeline.clear();
        view.events.clear();
        mic.events.clear();
        profile.events.clear();
    }

    // Valid only after a test has set sound to the index of a device in the world.
    SimSoundFirmware& firmware() { return world.Firmware(sound); }

    std::vector<TrafficEvent> timeline;
    SimFileSystem files;
    SimDeviceWorld world;
    SimClock clock;
    TimelineHidBus hidBus;
    TimelineIoControl ioControl;
    HidChannel hid;
    DriverChannel driver;
    ClockPresenceTimer timer;
    RecordingView view;
    FakeMicrophone mic;
    FakeProfile profile;
    SoundSettings settings;
    SettingsController controller;
    DevicePresence presence;
    int sound = -1;
};

// Expected HID output reports, 9 bytes each as the simulated device's capabilities say.
class Reports {
  public:
    // A read: the set-address report (its answer comes as an input report).
    Reports& R(uint16_t address) {
        // The address goes in little-endian: 297 (0x0129) gives 0x29 and then 0x01.
        list.push_back(Pad({0x00, 0x60, Low(address), High(address), 0x10}));
        return *this;
    }
    // Every expected write starts with the set-address report of a read, followed by the value
    // report.
    Reports& W(uint16_t address, uint8_t value) {
        R(address);
        list.push_back(Pad({0x00, 0x60, value, 0x01, 0x20}));
        return *this;
    }
    // Read-modify-write.
    Reports& M(uint16_t address, uint8_t written) { return R(address).W(address, written); }
    // An all-zero report, padded to nine bytes like the others.
    Reports& I() {
        list.push_back(Pad({0x00, 0x00, 0x00, 0x00, 0x00}));
        return *this;
    }
    Reports& Raw(std::vector<uint8_t> bytes) {
        list.push_back(Pad(std::move(bytes)));
        return *this;
    }
    std::vector<std::vector<uint8_t>> list;

  private:
    static uint8_t Low(uint16_t v) { return static_cast<uint8_t>(v & 0xFF); }
    static uint8_t High(uint16_t v) { return static_cast<uint8_t>(v >> 8); }
    static std::vector<uint8_t> Pad(std::vector<uint8_t> bytes) {
        // Pads with zeros to nine bytes. A longer list would be cut to nine.
        bytes.resize(9, 0);
        return bytes;
    }
};

// The kinds of the timeline in order, "hid" runs collapsed to their counts: "hid*5".
inline std::vector<std::string> TimelineShape(const std::vector<TrafficEvent>& timeline) {
    // For example, hid, hid, driver, hid gives {"hid*2", "0x......", "hid*1"}.
    std::vector<std::string> shape;
    int run = 0;
    // Closes the current run of HID reports, if there is one, before a driver code or the end of
    // the list.
    auto flush = [&] {
        if (run) shape.push_back("hid*" + std::to_string(run));
        run = 0;
    };
    for (const TrafficEvent& event : timeline) {
        if (event.kind == "hid") {
            ++run;
            continue;
        }
        flush();
        char code[16];
        // Codes are printed as at least six upper-case hex digits, so 0x1234 becomes "0x001234".
        // The buffer holds "0x" plus eight digits and the terminator.
        std::snprintf(code, sizeof code, "0x%06X", event.code);
        shape.push_back(code);
    }
    flush();
    return shape;
}

}  // namespace tonedeck::test
