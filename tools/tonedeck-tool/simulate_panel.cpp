/*
 * Runs the real PanelController on simulated ports. The constructor fills a simulated file system
 * with the data folder and a per-user copy of the configuration, loads the audio configuration,
 * adds the sound device and builds the controller, with this object serving as its window host,
 * shell and profile dialogs. The public methods carry script commands. Plug and Unplug change the
 * simulated world and deliver its notices at once. Press, Release and Drag find a control by tag
 * and replay the mouse-hook and window calls a click or drag makes. Save and Load plant a path in
 * `dialogAnswer_` before pressing the button, so the dialog callbacks return it. PrintChanges
 * compares a text snapshot of settings and window state with the one kept in `shown_`.
 */
#include "tools/tonedeck-tool/simulate_panel.h"

#include <cstdio>
#include <stdexcept>

#include "common/text.h"
#include "panel/window/control_table.h"
#include "panel/window/window_errors.h"

namespace tonedeck::tool {

namespace {

// Windows 7: the microphone needs a capture endpoint, and the simulation has none.
constexpr OsClass kSimulatedOsClass = 6;
// Period of the rotation timer; it is also printed in that timer's state line.
constexpr uint32_t kTimerMs = 20;

std::string Text(const std::u16string& text) { return U16ToUtf8(text); }
std::string Flag(bool on) { return on ? "1" : "0"; }

// Lists a preset's band codes in lowercase hex without padding, separated by commas: codes 0x1F4
// and 0xA give "1f4,a".
std::string Bands(const EqBlock& block) {
    std::string text;
    for (uint16_t code : block.bands) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "%x", static_cast<unsigned>(code));
        text += (text.empty() ? "" : ",") + std::string(hex);
    }
    return text;
}

// Paired by index with `s.speakerPlaces` in Snapshot; reordering these names would mislabel the
// positions.
constexpr const char* kSpeakerNames[kSpeakerCount] = {"L", "R", "C", "SUB", "LS", "RS", "LB", "RB"};

}  // namespace

SimulatedPanel::SimulatedPanel(std::ostream& out, bool devicePresent,
                               const std::map<std::u16string, std::vector<uint8_t>>& dataFiles)
    : out_(out), hidBus_(world_.hidBus(), out), ioControl_(world_.ioControl(), out), wave_(clock_) {
    const std::u16string appDir = kSimulatedAppDir;
    // `appDir` ends with a backslash, so each data-folder key becomes a full path below it.
    for (const auto& [path, bytes] : dataFiles) files_.PutFile(appDir + path, bytes);
    system_.environment[u"APPDATA"] = kSimulatedAppData;
    system_.environment[u"USERPROFILE"] = kSimulatedUserProfile;
    // The installer leaves the per-user copy of the configuration.
    files_.PutFile(std::u16string(kSimulatedAppData) + u"\\Tonedeck\\AudioConfig.cfg",
                   files_.FileBytes(appDir + u"AudioConfig.cfg"));
    // Runs after the environment and the per-user copy are in place, because it is given `system_`
    // and `profiles_`.
    LoadAudioConfig(kAudioConfigFileName, appDir + u"Tonedeck.exe", ConfigReader::ControlPanel,
                    profiles_, system_, config_);
    sound_ = world_.AddSoundDevice();
    if (!devicePresent) {
        world_.Unplug(sound_);
        // No controller exists yet to receive the removal notice, so it is taken and dropped; the
        // panel simply starts with the device absent.
        world_.TakeNotices();  // the panel is not running yet
    }
    panel_ = std::make_unique<PanelController>(
        PanelPorts{profiles_, files_, system_, pictures_, *this, audio_, wave_, *this, *this,
                   clock_, hidBus_, ioControl_, world_.deviceTree(), registry_, services_},
        config_, kSimulatedOsClass);
    // Baseline for PrintChanges, so the first command reports only what it changed.
    shown_ = Snapshot();
}

SimulatedPanel::~SimulatedPanel() = default;

// The path uses the controller's install folder name. It must be written before Start for the
// panel to find it.
void SimulatedPanel::SetLastProfile(const std::vector<uint8_t>& bytes) {
    files_.PutFile(std::u16string(kSimulatedAppData) + u"\\" + panel_->InstallFolderName() +
                       u"\\LastProfile.ini",
                   bytes);
}

void SimulatedPanel::Start() { panel_->Construct(); }

// Each pending notice is printed, then handed to OnDeviceChange in arrival order. Plug and Unplug
// call this right after changing the world, so the panel sees the change within the same command.
void SimulatedPanel::Deliver() {
    for (const DeviceChange& change : world_.TakeNotices()) {
        const bool hidClass = change.interfaceClass == kGuidDevInterfaceHid;
        out_ << "  notice   " << (change.event == kDbtDeviceArrival ? "arrival" : "removal")
             << (hidClass ? " of the HID interface" : " of an audio interface") << "\n";
        panel_->OnDeviceChange(change);
    }
}

void SimulatedPanel::Plug() {
    world_.Plug(sound_);
    Deliver();
}

void SimulatedPanel::Unplug() {
    world_.Unplug(sound_);
    Deliver();
}

// The only place here that moves the simulated clock forward; `now()` advances only through Tick
// commands.
void SimulatedPanel::Tick(uint32_t milliseconds) { clock_.Advance(milliseconds); }

// The close tag is looked up by the name CloseImage. Any other tag takes the last image carrying
// it, or failing that the last label. A hidden control throws with the current page in the
// message.
ControlId SimulatedPanel::ControlForTag(int tag) {
    const ControlModel& controls = panel_->Window().Controls();
    std::optional<ControlId> control;
    if (tag == tags::kClose) {
        control = controls.Find(u"CloseImage");
    } else {
        control = controls.LastImageWithTag(tag);
        if (!control) control = controls.LastLabelWithTag(tag);
    }
    if (!control) throw std::runtime_error("no control carries tag " + std::to_string(tag));
    if (!controls.Showing(*control)) {
        throw std::runtime_error(Text(controls[*control].name) + " (tag " + std::to_string(tag) +
                                 ") is not showing on page " +
                                 std::to_string(static_cast<int>(panel_->Window().CurrentPage())));
    }
    return *control;
}

// Uses integer halves: a control 31 pixels wide at x 100 gives x 115.
Point SimulatedPanel::Middle(ControlId control) {
    const ControlModel& controls = panel_->Window().Controls();
    const Point origin = controls.ClientOrigin(control);
    return {origin.x + controls[control].width / 2, origin.y + controls[control].height / 2};
}

// The hook receives the press before the window does, with the same point passed as both
// arguments. A bar's point moves to one pixel below its top edge; its x stays at the middle.
void SimulatedPanel::Press(int tag) {
    const ControlId control = ControlForTag(tag);
    Point point = Middle(control);
    const TaggedControl* pressed = tonedeck::ControlForTag(tag);
    if (pressed && pressed->kind == TagKind::Bar) {
        point.y = panel_->Window().Controls().ClientOrigin(control).y + 1;
    }
    panel_->HookLeftPress(point, point);
    panel_->Window().Press(control);
}

// Ends with Click, so a Press and Release pair acts as a click. Drag releases without Click.
void SimulatedPanel::Release(int tag) {
    const ControlId control = ControlForTag(tag);
    panel_->HookLeftRelease();
    panel_->Window().Release(control);
    panel_->Window().Click(control);
}

void SimulatedPanel::Drag(int tag, int dx, int dy) {
    const ControlId control = ControlForTag(tag);
    const Point point = Middle(control);
    panel_->HookLeftPress(point, point);
    panel_->Window().Press(control);
    panel_->HookMove({point.x + dx, point.y + dy});
    panel_->HookLeftRelease();
    panel_->Window().Release(control);
}

// Page n is reached by clicking the control tagged 23 + n; page 2 uses tag 25.
void SimulatedPanel::ShowPage(int page) {
    Press(23 + page);
    Release(23 + page);
}

// The answer is set before tag 2 is clicked, so RunSaveDialog returns it. It is reset afterwards
// so that later dialogs cancel. The saved file is printed only if it exists under the name with
// the profile extension added.
void SimulatedPanel::Save(const std::u16string& name) {
    dialogAnswer_ = panel_->Profiles().DialogFolder() + u"\\" + name;
    Press(2);
    Release(2);
    const std::u16string saved = WithProfileExtension(*dialogAnswer_);
    dialogAnswer_.reset();
    if (files_.FileExists(saved)) PrintFile(saved);
}

// Checks the simulated profile folder under exactly this name, with no extension added.
bool SimulatedPanel::HasProfile(const std::u16string& name) {
    return files_.FileExists(panel_->Profiles().DialogFolder() + u"\\" + name);
}

void SimulatedPanel::Load(const std::u16string& name, const std::vector<uint8_t>& bytes) {
    const std::u16string path = panel_->Profiles().DialogFolder() + u"\\" + name;
    // Empty bytes keep a file already there. Empty bytes with no file create an empty file;
    // non-empty bytes always overwrite.
    if (!bytes.empty() || !files_.FileExists(path)) files_.PutFile(path, bytes);
    dialogAnswer_ = path;
    Press(3);
    Release(3);
    dialogAnswer_.reset();
}

void SimulatedPanel::Exit() {
    // Read before OnExit, so the closing line is printed only if a handle was held when exit
    // began.
    const bool held = panel_->Presence().presenceHandle().valid();
    panel_->OnExit();
    const std::u16string last = panel_->Profiles().LastProfilePath();
    if (files_.FileExists(last)) out_ << "  profile  " << Text(last) << " written\n";
    if (held) out_ << "  state    presence handle closed\n";
}

// Drops CR, splits on LF and indents each line by 11 spaces under the label. A last line without
// LF is still printed.
void SimulatedPanel::PrintFile(const std::u16string& path) {
    const std::vector<uint8_t> bytes = files_.FileBytes(path);
    out_ << "  profile  " << Text(path) << ":\n";
    std::string line;
    for (uint8_t byte : bytes) {
        if (byte == '\r') continue;
        if (byte == '\n') {
            out_ << "           " << line << "\n";
            line.clear();
        } else {
            line += static_cast<char>(byte);
        }
    }
    if (!line.empty()) out_ << "           " << line << "\n";
}

std::string SimulatedPanel::SkinName() { return Text(panel_->Window().CurrentSkin()); }

std::string SimulatedPanel::LanguageName() { return Text(panel_->Window().CurrentLanguage()); }

// `std::map` sorts the keys, so PrintChanges lists changes alphabetically, not in the order they
// are filled here.
std::map<std::string, std::string> SimulatedPanel::Snapshot() {
    const SoundSettings& s = panel_->Settings();
    MainWindow& window = panel_->Window();
    std::map<std::string, std::string> state;
    state["DevicePresent"] = Flag(s.devicePresent);
    state["SyncToDevice"] = Flag(s.syncToDevice);
    state["label"] = Text(window.Controls()[window.Controls().Get(u"DeviceActiveLabel")].caption);
    state["page"] = std::to_string(static_cast<int>(window.CurrentPage()));
    state["skin"] = SkinName();
    state["EqEnable"] = Flag(s.eqEnable);
    state["D3Enable"] = Flag(s.d3Enable);
    state["CurrentPreset"] = "S" + std::to_string(s.currentPreset);
    for (int preset = 1; preset <= kPresetCount; ++preset) {
        state["S" + std::to_string(preset)] = Bands(s.presets.Load(preset));
    }
    state["Fbm"] = Flag(s.d3.fbm);
    state["3D alpha, beta"] =
        "left " + std::to_string(s.d3.leftAlpha) + "," + std::to_string(s.d3.leftBeta) + " right " +
        std::to_string(s.d3.rightAlpha) + "," + std::to_string(s.d3.rightBeta);
    state["link modes"] =
        "alpha " + std::to_string(s.alphaLinkMode) + " beta " + std::to_string(s.betaLinkMode);
    state["CurrentEffect"] = std::to_string(s.currentEffect);
    state["VirtualEnable"] = Flag(s.virtualEnable);
    std::string speakers;
    for (std::size_t i = 0; i < kSpeakerCount; ++i) {
        speakers += (i ? " " : "") + std::string(kSpeakerNames[i]) + " " +
                    std::to_string(s.speakerPlaces[i].left) + "," +
                    std::to_string(s.speakerPlaces[i].top);
    }
    state["speakers"] = speakers;
    // If both rotation flags are set, "CW" wins.
    state["rotation"] = s.rotateClockwise ? "CW" : s.rotateCounterclockwise ? "CCW" : "off";
    state["LedOn"] = Flag(s.ledOn);
    state["microphone"] = "gain " + std::to_string(s.micGain) + " boost " + Flag(s.micBoost) +
                          " mute " + Flag(s.micMute);
    return state;
}

// A field absent from the previous snapshot prints without "old ->". A field missing from the new
// one is not reported. The new snapshot replaces `shown_` either way.
void SimulatedPanel::PrintChanges() {
    std::map<std::string, std::string> now = Snapshot();
    for (const auto& [name, value] : now) {
        const auto before = shown_.find(name);
        if (before != shown_.end() && before->second == value) continue;
        out_ << "  state    " << name << " "
             << (before == shown_.end() ? "" : before->second + " -> ") << value << "\n";
    }
    shown_ = std::move(now);
}

SpeakerField SimulatedPanel::Field() {
    const SkinLayout& layout = panel_->Window().Layout();
    return {layout.SpeakerCenterX, layout.SpeakerCenterY, layout.SpeakerRadius};
}

void SimulatedPanel::ShowError(const std::u16string& text) {
    out_ << "  error    message box: " << Text(text) << "\n";
}

void SimulatedPanel::ShowWarning(const std::u16string& text) {
    out_ << "  state    warning message box (LabelWarning): " << Text(text) << "\n";
}

void SimulatedPanel::ShowAboutModal(const std::u16string& title) {
    out_ << "  window   About window \"" << Text(title) << "\" shown and closed\n";
}

// Fixed metric: 7 pixels per UTF-16 unit and 13 pixels high, so "Tone" measures 28 by 13 and
// layout does not depend on real fonts.
TextSize SimulatedPanel::MeasureText(const std::u16string& text, const Font&) {
    return {static_cast<int>(text.size()) * 7, 13};
}

// A start while the timer is running is ignored, avoiding a second timer and a repeated state
// line. `timer_` 0 means none.
void SimulatedPanel::StartRotationTimer() {
    if (timer_ != 0 && clock_.TimerRunning(timer_)) return;
    timer_ = clock_.StartTimer(kTimerMs, [this] { panel_->OnRotationTick(); });
    out_ << "  state    Timer running (every " << kTimerMs << " ms)\n";
}

void SimulatedPanel::StopRotationTimer() {
    if (timer_ == 0 || !clock_.TimerRunning(timer_)) return;
    clock_.StopTimer(timer_);
    timer_ = 0;
    out_ << "  state    Timer stopped\n";
}

void SimulatedPanel::StartPresencePoll() {
    if (timer1_ != 0 && clock_.TimerRunning(timer1_)) return;
    // Each poll prints a timer line with the virtual time before the controller handles it.
    timer1_ = clock_.StartTimer(kPresencePollMs, [this] {
        out_ << "  timer    Timer1 poll at " << now() << " ms\n";
        panel_->OnPresencePoll();
    });
    out_ << "  state    Timer1 running (every " << kPresencePollMs << " ms)\n";
}

void SimulatedPanel::StopPresencePoll() {
    if (timer1_ == 0 || !clock_.TimerRunning(timer1_)) return;
    clock_.StopTimer(timer1_);
    timer1_ = 0;
    out_ << "  state    Timer1 stopped\n";
}

// Any pending save timer is replaced, so only the latest delay counts. Nothing is printed for it.
void SimulatedPanel::StartSaveTimer(uint32_t delayMs) {
    StopSaveTimer();
    saveTimer_ = clock_.StartTimer(delayMs, [this] { panel_->OnSaveTimer(); });
}

void SimulatedPanel::StopSaveTimer() {
    // Unlike the other timers, this is stopped without checking TimerRunning.
    if (saveTimer_ != 0) clock_.StopTimer(saveTimer_);
    saveTimer_ = 0;
}

void SimulatedPanel::ShowFileNotice(const std::u16string& text) {
    std::string lines = Text(text);
    for (std::size_t at = lines.find('\n'); at != std::string::npos; at = lines.find('\n', at)) {
        lines.replace(at, 1, "\n           ");
        // Skips the 12 characters just inserted (the newline and 11 spaces), so the search resumes
        // after them rather than finding the same newline again.
        at += 12;
    }
    out_ << "  error    file notice: " << lines << "\n";
}

std::optional<std::u16string> SimulatedPanel::RunSaveDialog(const std::u16string& folder) {
    // Returns `dialogAnswer_` unchanged. Outside Save and Load it is empty, so the dialog prints
    // "cancelled" and returns nothing.
    out_ << "  dialog   save in " << Text(folder) << ": "
         << (dialogAnswer_ ? Text(*dialogAnswer_) : "cancelled") << "\n";
    return dialogAnswer_;
}

std::optional<std::u16string> SimulatedPanel::RunOpenDialog(const std::u16string& folder) {
    out_ << "  dialog   open in " << Text(folder) << ": "
         << (dialogAnswer_ ? Text(*dialogAnswer_) : "cancelled") << "\n";
    return dialogAnswer_;
}

}  // namespace tonedeck::tool
