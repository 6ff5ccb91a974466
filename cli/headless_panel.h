#pragma once
// The settings logic without a window: nothing to show, no Windows microphone, and the device a
// command line picked instead of the panel's presence detection.

#include "panel/device/confirmed_device.h"
#include "panel/settings/settings_ports.h"
#include "panel/settings/sound_settings.h"
#include "ports/hid_bus.h"

namespace tonedeck {

// The shipped default skin's speaker field, so that a profile first written here holds the
// speaker places the Windows panel's reset gives.
inline constexpr SpeakerField kShippedSpeakerField{364, 143, 130};

class HeadlessView : public SettingsView {
  public:
    SettingsPage ShowingPage() const override { return SettingsPage::kEq; }
    SpeakerField SpeakerFieldLayout() const override { return kShippedSpeakerField; }
    void CenterEqSliders() override {}
    void ShowPreset(int) override {}
    void Show3DValues() override {}
    void ShowEffect() override {}
    void ShowSpeakers() override {}
    void ShowLed() override {}
    void ShowDeviceLabel(bool) override {}
    void ShowSyncToDevice(bool) override {}
    void ShowNoDeviceWarning() override {}
};

// The microphone is a Windows endpoint setting: there is none to find.
class NoWindowsMicrophone : public MicrophoneControl {
  public:
    bool FindCaptureEndpoint() override { return false; }
    void StartLevelCapture() override {}
    void StopLevelCapture() override {}
    void ReadBackMic(SoundSettings&) override {}
    void ClearLevelBar() override {}
    void ForgetEndpointAndCapture() override {}
};

// The command line reads and writes the device's settings file itself, around each command.
class NoProfileHook : public ProfileHook {
  public:
    void LoadLastProfile() override {}
    void SaveLastProfile() override {}
    void DeviceArrived(const DeviceIdentity&) override {}
};

// The device node the command was pointed at, held open for the whole command.
class PickedDevice : public ConfirmedDevice {
  public:
    PickedDevice(uint16_t vendorId, uint16_t productId)
        : vendorId_(vendorId), productId_(productId) {}
    void Hold(OwnedHidHandle handle) { handle_ = std::move(handle); }
    uint16_t vendorId() const override { return vendorId_; }
    uint16_t productId() const override { return productId_; }
    DeviceHandle presenceHandle() const override { return handle_.Get(); }
    void ClosePresenceHandle() override { handle_.Reset(); }

  private:
    uint16_t vendorId_;
    uint16_t productId_;
    OwnedHidHandle handle_;
};

}  // namespace tonedeck
