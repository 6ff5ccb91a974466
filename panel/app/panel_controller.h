#pragma once
// The control panel joined into one: the window model, the sound settings with their pages and
// profiles, device presence and the device channels. The program entry (or a simulation) gives
// it the platform's ports and feeds it the window's events; it decides everything else.

#include <array>
#include <optional>
#include <string>

#include "common/audio_config.h"
#include "common/system_helpers.h"
#include "panel/app/answered_profile_dialogs.h"
#include "panel/app/hotkey_config.h"
#include "panel/app/input_dispatcher.h"
#include "panel/app/keyboard_focus.h"
#include "panel/app/panel_command.h"
#include "panel/app/quick_actions.h"
#include "panel/device/device_presence.h"
#include "panel/device/driver_channel.h"
#include "panel/device/hid_channel.h"
#include "panel/settings/device_memory.h"
#include "panel/settings/mic_window_view.h"
#include "panel/settings/microphone.h"
#include "panel/settings/settings_controller.h"
#include "panel/settings/settings_ports.h"
#include "panel/settings/sound_profiles.h"
#include "panel/window/main_window.h"
#include "panel/window/window_host.h"
#include "ports/accessible_element.h"
#include "ports/audio_system.h"
#include "ports/clock.h"
#include "ports/device_change.h"
#include "ports/device_tree.h"
#include "ports/file_system.h"
#include "ports/hid_bus.h"
#include "ports/io_control.h"
#include "ports/profile_store.h"
#include "ports/system_info.h"
#include "ports/wave_input.h"

namespace tonedeck {

// The program shell around the panel: timers, icons and notifications.
class PanelShell {
  public:
    virtual ~PanelShell() = default;
    // `Timer`, the 20 ms rotation step: it runs only while something turns, so an idle panel
    // gets no wake-ups from it.
    virtual void StartRotationTimer() = 0;
    virtual void StopRotationTimer() = 0;
    // `Timer1`, the 3000 ms presence poll.
    virtual void StartPresencePoll() = 0;
    virtual void StopPresencePoll() = 0;
    // Construction steps between the user's choices and the language: the program and tray
    // icons, the tray hint and the application title.
    virtual void SetUpIconsHintAndTitle() = 0;
    // Device-interface notifications of all interface classes for the main window.
    virtual void RegisterDeviceNotifications() = 0;
    // The one-shot timer after which changed settings are saved; starting it again restarts
    // its wait.
    virtual void StartSaveTimer(uint32_t delayMs) = 0;
    virtual void StopSaveTimer() = 0;
    // A file the panel could not read or write, or read only in part: a message box while the
    // window shows, a notification from the tray icon otherwise.
    virtual void ShowFileNotice(const std::u16string& text) = 0;
};

// Changed settings are saved once they have rested this long, and never more often than
// once a second.
inline constexpr uint32_t kSaveQuietMs = 2000;
inline constexpr uint32_t kSaveIntervalMs = 1000;
// Settings that keep changing (speakers turning) are saved this long after their first change.
inline constexpr uint32_t kSaveLongestWaitMs = 5000;

struct PanelPorts {
    ProfileStore& profiles;
    FileSystem& files;
    SystemInfo& system;
    PictureSource& pictures;
    WindowHost& host;
    // The microphone page works on these (it needs the window model, so the panel builds it).
    AudioSystem& audio;
    WaveInput& wave;
    ProfileDialogs& dialogs;
    PanelShell& shell;
    Clock& clock;
    HidBus& hidBus;
    IoControl& io;
    DeviceTree& deviceTree;
    // Where "Listen to this device" goes when the endpoint's own store refuses it.
    Registry& registry;
    ServiceManager& services;
};

// What a button press on the window itself asks of the shell.
enum class FormMouseAction { kNone, kDragWindow, kCloseProgram };

class PanelController : private SettingsView, private PageActions, private ProfileHook {
  public:
    // The program has loaded `config` and classified the Windows version before.
    PanelController(PanelPorts ports, const AudioConfig& config, OsClass osClass);
    ~PanelController() override;
    PanelController(const PanelController&) = delete;
    PanelController& operator=(const PanelController&) = delete;

    // The panel's start-up: user choices, icons, language and skin, device detection, the
    // settings reset, device notifications, the last profile. Data-file errors leave as
    // WindowError and end the start-up; a bad last profile is shown and the start goes on.
    void Construct();

    // Events.
    void OnRotationTick();  // `Timer`, every 20 ms while it runs
    void OnPresencePoll();  // `Timer1`, the presence poll
    // A device-change broadcast; pending messages run afterwards.
    void OnDeviceChange(const DeviceChange& change);
    // The main window is being destroyed: last profile, neutral device. A failed save leaves
    // as FileLoadError after the device is put back.
    void OnExit();
    // After every event the program handles: a change of the settings (re)starts the save timer.
    void AfterEvent();
    // The save timer: saves unless a drag is still going on, or the last save was too recent.
    void OnSaveTimer();
    // Windows is ending the session: whatever changed is saved now. False when it failed.
    bool SaveBeforeSessionEnds();
    // Windows asks whether the session may end: the save takes its turn, so an input that runs
    // (a page switch that pumps messages) finishes its change before the file is written. The
    // end of the session itself saves whatever stands by then.
    void SessionEnding();
    // A wave-input buffer is full: the level meter.
    void OnWaveData(const WaveCompletion& completion) { mic_.OnBufferFilled(completion); }

    // The program-wide hook, before dispatch (screen positions; a press also in client
    // coordinates of the main window).
    void HookLeftPress(Point screen, Point client);
    void HookMove(Point screen);
    void HookLeftRelease();
    // Presses and releases that reach the main window, in its client coordinates. A press on
    // a control presses it; on the background it asks the shell to drag the window (left) or
    // to close the program (right). The release releases the pressed control, and clicks it
    // when the pointer is still over it.
    FormMouseAction LeftButtonDown(Point client);
    void LeftButtonUp(Point client);
    FormMouseAction RightButtonDown(Point client);

    // A key on the main window; true when it was the panel's (the window is drawn again).
    bool KeyDown(PanelKey key, KeyModifiers modifiers) { return keyboard_.KeyDown(key, modifiers); }
    // What the focus mark surrounds, in client units; nothing while the mouse is in use.
    std::optional<FocusTarget> FocusMark() { return keyboard_.Marked(); }
    // Every control a user can operate, for screen readers, in focus order. It may change after
    // any event the panel handles.
    std::vector<AccessibleElement> AccessibleControls();
    // A screen reader asks to focus or press the control at `index` of AccessibleControls(). The
    // request names that control as the reader saw it, so it still means it when it runs later.
    struct ReaderRequest {
        ControlId control;
    };
    std::optional<ReaderRequest> ReaderRequestAt(std::size_t index) const;
    bool FocusAccessible(ReaderRequest request) { return keyboard_.FocusOn(request.control); }
    bool PressAccessible(ReaderRequest request) { return keyboard_.PressOn(request.control); }

    // Tray menu.
    void LanguageMenuClick(std::size_t index) { window_.LanguageMenuClick(index); }
    void SkinMenuClick(std::size_t index, const std::u16string& shownCaption) {
        window_.SkinMenuClick(index, shownCaption);
    }

    // Tray quick menu and hotkeys (panel_controller_quick.cpp): the texts of the current language,
    // the menu as the panel stands, an action run as its button's press, the user's hotkeys.
    const QuickTexts& CurrentQuickTexts() const;
    std::vector<QuickMenuItem> QuickMenu();
    struct QuickRun {
        bool ran = false;  // false: locked without the device, nothing was done
        std::u16string notification;
    };
    QuickRun RunQuickAction(QuickAction action);
    HotkeyConfig LoadUserHotkeys() { return LoadHotkeys(ports_.files, window_.UserChoicesFile()); }
    // A command from the command line (panel_controller_command.cpp), as its button's press;
    // showing and hiding the window are the shell's.
    CommandOutcome RunCommand(const PanelCommand& command);

    // Every input from the program reaches the panel through this, one at a time.
    InputDispatcher& Inputs() { return inputs_; }
    MainWindow& Window() { return window_; }
    const SoundSettings& Settings() const { return settings_; }
    const DevicePresence& Presence() const { return presence_; }
    const Microphone& Mic() const { return mic_; }
    SoundProfiles& Profiles() { return profiles_; }
    // Whether a device without settings of its own starts from the current ones (else from the
    // shipped defaults); the tray's check item. A failed save of the choice is shown.
    bool NewDevicesStartFromCurrent() const {
        return memory_.NewDevicesStart() == NewDeviceStart::kCurrent;
    }
    void SetNewDevicesStartFromCurrent(bool current);
    const std::u16string& InstallFolderName() const { return installFolderName_; }

  private:
    class ShellPresencePoll : public PresenceTimer {
      public:
        explicit ShellPresencePoll(PanelShell& shell) : shell_(shell) {}
        void Start() override { shell_.StartPresencePoll(); }
        void Stop() override { shell_.StopPresencePoll(); }

      private:
        PanelShell& shell_;
    };

    // SettingsView.
    SettingsPage ShowingPage() const override;
    SpeakerField SpeakerFieldLayout() const override;
    void CenterEqSliders() override;
    void ShowPreset(int preset) override;
    void Show3DValues() override;
    void ShowEffect() override;
    void ShowSpeakers() override;
    void ShowLed() override;
    void ShowDeviceLabel(bool active) override;
    void ShowSyncToDevice(bool on) override { window_.ShowSyncToDevice(on); }
    void ShowNoDeviceWarning() override;

    // PageActions.
    PanelState State() const override;
    void SetSwitch(int tag, bool on) override;
    // The listen switch, and a plain word when Windows would not take it.
    void SwitchListening(bool on);
    void SelectPreset(int preset) override;
    void SelectEffect(int effect) override;
    void SetLinkMode(int tag, int mode) override;
    void SetSyncToDevice(bool on, SettingsPage page) override;
    void ResetClicked(int tag) override;
    void SaveProfile() override;
    void LoadProfile() override;
    void PageShown(SettingsPage page) override;
    void StartLevelCapture() override;
    void StopLevelCapture() override;
    void BarPressed(SettingsPage page, ControlId bar, Point pointInPage) override;
    void DragMoved(SettingsPage page, ControlId control, int left, int top) override;
    void PlaceSliders() override;
    void RescaleSpeakers(double factor) override;

    // ProfileHook.
    void LoadLastProfile() override;
    void SaveLastProfile() override;
    void DeviceArrived(const DeviceIdentity& identity) override;

    Control& At(std::u16string_view name) {
        return window_.Controls()[window_.Controls().Get(name)];
    }
    // The speaker images' places into the settings, as the window definition and skin put them.
    void TakeSpeakerPlacesFromImages();
    void MoveEqKnob(int band, int top);
    // `Timer` runs exactly while a rotation step would turn the speakers.
    void SyncRotationTimer();
    std::optional<ControlId> FormControlAt(Point client) const;
    bool OnBackground(std::optional<ControlId> control) const;

    PanelPorts ports_;
    AudioConfig config_;
    OsClass osClass_;
    std::u16string installFolderName_;
    HidChannel hid_;
    DriverChannel driver_;
    ShellPresencePoll presencePoll_;
    SoundSettings settings_;
    MainWindow window_;
    MicWindowView micView_;
    Microphone mic_;
    SettingsController controller_;
    DevicePresence presence_;
    AnsweredProfileDialogs dialogs_;
    SoundProfiles profiles_;
    DeviceMemory memory_;
    // Whether the last Load press had something to tell: "/load" answers with it.
    bool loadNoticeShown_ = false;
    // The knob offsets the window keeps per preset and band.
    std::array<std::array<int, kBandCount>, kPresetCount> eqOffsets_{};
    std::optional<ControlId> pressed_;
    KeyboardFocus keyboard_{window_};
    InputDispatcher inputs_{[this] { return window_.Dragging(); }};
    bool rotationTimerRunning_ = false;
    // The preset the user left last time, once the device is there to take it.
    void ApplyRememberedPreset();
    // Takes note of what changed since the last event; true when anything did.
    bool NoteChanges();
    // Saves what changed; a failure is shown once until a save succeeds again.
    void SaveChangedSettings();
    // The profile file's content and the preset as of the last event, to see a change.
    std::vector<uint8_t> lastSeenProfile_;
    int lastSeenPreset_ = 1;
    uint32_t lastSaveAt_ = 0;
    uint32_t firstUnsavedChangeAt_ = 0;
    bool saved_ = false;
    bool saveTimerRunning_ = false;
    bool constructed_ = false;
    void ShowNotice(const FileNotice& notice);
};

}  // namespace tonedeck
