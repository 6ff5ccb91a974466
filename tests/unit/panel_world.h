/*
 * Builds a test world that owns every simulated port the panel controller needs and creates the
 * controller only on first use. The constructor copies the host's data folder into the simulated
 * disk. It then sets the user's environment, copies the shipped configuration into the per-user
 * folder and reads it into config, all before any controller exists. Panel() then builds the
 * controller from these members and points the shell's three timer callbacks at it. RecordingShell
 * runs its timers on the shared SimClock and logs the other shell calls, and ScriptedDialogs gives
 * both dialogs the same scripted answer. Click and Drag feed input through the hook and then the
 * window, with AfterEvent after each message.
 */
#pragma once
// The whole control panel on the simulated world, installed with the shipped data folder (the
// real skins, languages and configuration), with recording stand-ins for the Win32 shell.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>

#include "common/text.h"
#include "panel/app/panel_controller.h"
#include "platform/sim/emulated_profile_store.h"
#include "platform/sim/sim_audio_system.h"
#include "platform/sim/sim_registry.h"
#include "platform/sim/sim_service_manager.h"
#include "platform/sim/sim_system_info.h"
#include "platform/sim/sim_wave_input.h"
#include "settings_rig.h"
#include "window_test_fixture.h"

namespace tonedeck::test {

// The trailing backslash lets callers append a file name directly, as in kPanelAppDir +
// u"AudioConfig.cfg".
inline const std::u16string kPanelAppDir = u"C:\\Program Files\\Tonedeck\\";

// Timers go to the shared SimClock, so tests fire them by advancing simulated time. The other
// shell calls are appended to calls or notices for checking. The three on... callbacks are empty
// until PanelWorld::Panel() sets them.
class RecordingShell : public PanelShell {
  public:
    explicit RecordingShell(SimClock& clock) : clock_(clock) {}
    // A second start while the timer runs keeps the running one, so at most one rotation timer
    // exists; its period here is 20 ms.
    void StartRotationTimer() override {
        if (!RotationTimerRunning())
            rotationTimer_ = clock_.StartTimer(20, [this] { onRotationTick(); });
    }
    // Clearing the id makes RotationTimerRunning report false and lets the next start create a new
    // timer.
    void StopRotationTimer() override {
        clock_.StopTimer(rotationTimer_);
        rotationTimer_ = 0;
    }
    // Uses the same guard as the rotation timer: at most one presence poll runs, at the period
    // kPresencePollMs.
    void StartPresencePoll() override {
        if (!PresencePollRunning())
            presencePoll_ = clock_.StartTimer(kPresencePollMs, [this] { onPresencePoll(); });
    }
    void StopPresencePoll() override {
        clock_.StopTimer(presencePoll_);
        presencePoll_ = 0;
    }
    void SetUpIconsHintAndTitle() override { calls.push_back("icons, hint, title"); }
    void RegisterDeviceNotifications() override { calls.push_back("notifications"); }
    // Any pending save timer is stopped first, so each call pushes the save back to delayMs from
    // now. Example: a start with 500 at time 0 and another with 500 at time 300 give one save, at
    // 800.
    void StartSaveTimer(uint32_t delayMs) override {
        StopSaveTimer();
        saveTimer_ = clock_.StartTimer(delayMs, [this] { onSaveTimer(); });
    }
    void StopSaveTimer() override {
        if (saveTimer_ != 0) clock_.StopTimer(saveTimer_);
        saveTimer_ = 0;
    }
    void ShowFileNotice(const std::u16string& text) override { notices.push_back(text); }
    // A nonzero id is not enough: the clock must also report that timer as running.
    bool SaveTimerRunning() const { return saveTimer_ != 0 && clock_.TimerRunning(saveTimer_); }
    bool RotationTimerRunning() const {
        return rotationTimer_ != 0 && clock_.TimerRunning(rotationTimer_);
    }
    bool PresencePollRunning() const {
        return presencePoll_ != 0 && clock_.TimerRunning(presencePoll_);
    }

    // PanelWorld::Panel() sets each of these to forward the tick to the controller.
    std::function<void()> onRotationTick;
    std::function<void()> onPresencePoll;
    std::function<void()> onSaveTimer;
    // calls holds short labels in the order the shell calls arrived; notices holds the texts
    // passed to ShowFileNotice.
    std::vector<std::string> calls;
    std::vector<std::u16string> notices;

  private:
    SimClock& clock_;
    // Ids come from SimClock; 0 means no timer is held.
    int rotationTimer_ = 0;
    int presencePoll_ = 0;
    int saveTimer_ = 0;
};

// Each dialog records the folder it was opened in and returns answer, which is empty unless a test
// sets it.
class ScriptedDialogs : public ProfileDialogs {
  public:
    std::optional<std::u16string> RunSaveDialog(const std::u16string& folder) override {
        folders.push_back(folder);
        return answer;
    }
    std::optional<std::u16string> RunOpenDialog(const std::u16string& folder) override {
        folders.push_back(folder);
        return answer;
    }
    std::optional<std::u16string> answer;
    std::vector<std::u16string> folders;
};

// Copies a host folder into the simulated file system, below `target` (ending with "\").
inline void InstallFolder(SimFileSystem& files, const std::filesystem::path& source,
                          const std::u16string& target) {
    namespace fs = std::filesystem;
    // Directories are skipped and only appear through the files under them, so an empty host
    // folder adds nothing.
    for (const auto& entry : fs::recursive_directory_iterator(source)) {
        if (!entry.is_regular_file()) continue;
        // The generic form uses '/' on every host, and each '/' is then turned into '\'. Example:
        // "Skin/Graphite/sync_on.png" is stored as target + "Skin\Graphite\sync_on.png".
        std::u16string relative = Utf8ToU16(fs::relative(entry.path(), source).generic_string());
        for (auto& c : relative) c = c == u'/' ? u'\\' : c;
        // Binary mode copies line endings and byte-order marks byte for byte, which the ini
        // decoding in the tests relies on.
        std::ifstream in(entry.path(), std::ios::binary);
        files.PutFile(target + relative,
                      std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}));
    }
}

struct PanelWorld {
    // Members start in declaration order, not the order of this list. timeline, world and clock
    // are declared before hidBus, ioControl, wave and shell, so the references handed over here
    // are already built.
    PanelWorld()
        : hidBus(world.hidBus(), timeline),
          ioControl(world.ioControl(), timeline),
          wave(clock),
          shell(clock) {
        // The source tree's data folder becomes the installed program folder, so the tests run on
        // the real skins and languages.
        InstallFolder(files, std::filesystem::path(TONEDECK_SOURCE_DIR) / "data", kPanelAppDir);
        system.environment[u"APPDATA"] = u"C:\\Users\\user\\AppData\\Roaming";
        system.environment[u"USERPROFILE"] = u"C:\\Users\\user";
        // The installer leaves the per-user copy of the configuration with the user's choices.
        files.PutFile(u"C:\\Users\\user\\AppData\\Roaming\\Tonedeck\\AudioConfig.cfg",
                      files.FileBytes(kPanelAppDir + u"AudioConfig.cfg"));
        // config is read here, before any controller exists. A test can therefore change it, as
        // the per-user folder test changes InstallFolderName, and the controller is still built
        // from the changed values.
        LoadAudioConfig(kAudioConfigFileName, kPanelAppDir + u"Tonedeck.exe",
                        ConfigReader::ControlPanel, profiles, system, config);
        // The sound device is plugged in before the panel starts. Its index stays in sound for
        // firmware() and for Unplug.
        sound = world.AddSoundDevice();
    }

    // The controller is built on the first call. Everything set on the world before that call,
    // such as config, files and devices, is what it starts with.
    PanelController& Panel() {
        if (!panel) {
            panel = std::make_unique<PanelController>(
                PanelPorts{profiles, files, system, pictures, host, audio, wave, dialogs, shell,
                           clock, hidBus, ioControl, world.deviceTree(), registry, services},
                config, 6);
            // The callbacks are set once, at creation, and reach the controller through the
            // captured this.
            shell.onRotationTick = [this] { panel->OnRotationTick(); };
            shell.onPresencePoll = [this] { panel->OnPresencePoll(); };
            shell.onSaveTimer = [this] { panel->OnSaveTimer(); };
        }
        return *panel;
    }

    // Both lookups go through Panel(), so calling Id or At also creates the controller.
    ControlId Id(std::u16string_view name) { return Panel().Window().Controls().Get(name); }
    Control& At(std::u16string_view name) { return Panel().Window().Controls()[Id(name)]; }
    // A left click on a control, in the main window's client coordinates, through the hook
    // and the window as the program's message loop delivers it.
    void Click(std::u16string_view name) {
        // The hook receives the same client point as both of its coordinates, and the release
        // happens where the press did.
        const Point client = Middle(name);
        Panel().HookLeftPress(client, client);
        Panel().LeftButtonDown(client);
        Panel().AfterEvent();
        Panel().HookLeftRelease();
        Panel().LeftButtonUp(client);
        Panel().AfterEvent();
    }
    // A press on a control, a move by dx,dy and the release.
    void Drag(std::u16string_view name, int dx, int dy) {
        // The press lands in the control's middle, and the move and the release land dx,dy away
        // from it.
        const Point client = Middle(name);
        Panel().HookLeftPress(client, client);
        Panel().LeftButtonDown(client);
        Panel().AfterEvent();
        Panel().HookMove({client.x + dx, client.y + dy});
        Panel().AfterEvent();
        Panel().HookLeftRelease();
        Panel().LeftButtonUp({client.x + dx, client.y + dy});
        Panel().AfterEvent();
    }
    // The halves are integer divisions, so they round down: a 15×9 control with its origin at
    // (100,40) gives (107,44).
    Point Middle(std::u16string_view name) {
        const ControlModel& controls = Panel().Window().Controls();
        const Point origin = controls.ClientOrigin(Id(name));
        return {origin.x + At(name).width / 2, origin.y + At(name).height / 2};
    }
    // sound is always set by the constructor, so this always names the plugged device.
    SimSoundFirmware& firmware() { return world.Firmware(sound); }

    std::vector<TrafficEvent> timeline;
    SimFileSystem files;
    EmulatedProfileStore profiles{files};
    SimSystemInfo system;
    FilePictureSource pictures{files};
    testing_window::RecordingHost host;
    SimDeviceWorld world;
    SimClock clock;
    TimelineHidBus hidBus;
    TimelineIoControl ioControl;
    SimAudioSystem audio;
    SimRegistry registry;
    SimServiceManager services;
    SimWaveInput wave;
    ScriptedDialogs dialogs;
    RecordingShell shell;
    AudioConfig config;
    int sound = -1;
    // Null until the first Panel() call.
    std::unique_ptr<PanelController> panel;
};

}  // namespace tonedeck::test
