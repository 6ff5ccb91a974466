// Construction, timers, device changes and the end of the panel.

#include "panel/app/panel_controller.h"

#include "panel/app/accessible_description.h"
#include "panel/window/window_errors.h"

namespace tonedeck {

namespace {

// Indexed like settings_.speakerPlaces: the window image whose position gives each speaker its
// starting place in TakeSpeakerPlacesFromImages.
constexpr std::u16string_view kSpeakerImages[kSpeakerCount] = {
    u"VirtualLImage",  u"VirtualRImage",  u"VirtualCImage",  u"VirtualSUBImage",
    u"VirtualLSImage", u"VirtualRSImage", u"VirtualLBImage", u"VirtualRBImage"};

}  // namespace

PanelController::PanelController(PanelPorts ports, const AudioConfig& config, OsClass osClass)
    : ports_(ports),
      config_(config),
      osClass_(osClass),
      installFolderName_(PerUserFolderName(config)),
      hid_(ports.hidBus),
      driver_(ports.io),
      presencePoll_(ports.shell),
      window_(
          WindowPorts{ports.profiles, ports.files, ports.system, ports.pictures, ports.host, *this},
          config_, osClass),
      micView_(window_),
      mic_({ports.audio, ports.wave, ports.system, micView_, ports.registry, ports.services,
            ports.clock},
           osClass,
           [this] {
               // Asked each time the microphone needs it, so it gives the ids of the device
               // present at that moment rather than at construction.
               return VidPid{presence_.vendorId(), presence_.productId()};
           }),
      controller_(settings_, {hid_, driver_, presence_, ports.clock, *this, mic_, *this}, osClass),
      presence_({ports.files, ports.deviceTree, hid_, driver_, presencePoll_, controller_},
                config_.AppDir),
      dialogs_(ports.dialogs),
      profiles_(controller_,
                {ports.files, ports.system, dialogs_, [this] { return CurrentQuickTexts(); }},
                config_.AppDir, installFolderName_),
      memory_(profiles_, controller_, ports.files) {}

PanelController::~PanelController() = default;

void PanelController::Construct() {
    // The settings are at their start values and no device is known since the members were made.
    ports_.shell.StopPresencePoll();
    const std::optional<FileReadStatus> choicesUnread = window_.ReadUserChoices();
    ports_.shell.SetUpIconsHintAndTitle();
    window_.StartUp();
    // Told in the language just loaded; hotkeys and links from that file are missing too.
    if (choicesUnread) ShowNotice(profiles_.NotRead(window_.UserChoicesFile(), *choicesUnread));
    presence_.DetectDevice(DetectMode::kStartUp);
    TakeSpeakerPlacesFromImages();
    controller_.ResetSettings();
    ports_.shell.RegisterDeviceNotifications();
    controller_.LoadLastProfile();
    mic_.ForgetEndpointAndCapture();
    SyncRotationTimer();
    profiles_.LoadRememberedPreset();
    ApplyRememberedPreset();
    // The baseline for NoteChanges is taken after everything start-up applied, so start-up's own
    // changes never count as unsaved and start no save timer. Until constructed_ is set,
    // AfterEvent, OnSaveTimer and the saving step of OnDeviceChange do nothing.
    lastSeenProfile_ = ProfileDocumentOf(settings_).Bytes();
    lastSeenPreset_ = settings_.currentPreset;
    constructed_ = true;
}

void PanelController::ApplyRememberedPreset() {
    const int wanted = profiles_.RememberedPreset();
    // Nothing happens when the remembered preset is already current or no device is there.
    // OnDeviceChange calls this again, so a device that arrives later still takes the remembered
    // preset.
    if (wanted == settings_.currentPreset || !settings_.devicePresent) return;
    // As the tray menu picks it: the window's own press, pictures and traffic.
    RunQuickAction(static_cast<QuickAction>(static_cast<int>(QuickAction::Preset1) + wanted - 1));
}

void PanelController::SyncRotationTimer() {
    const bool wanted = RotationStep(settings_) != 0;
    // The flag mirrors the shell's timer, so StartRotationTimer and StopRotationTimer are called
    // only when the wanted state changes.
    if (wanted == rotationTimerRunning_) return;
    rotationTimerRunning_ = wanted;
    if (wanted) {
        ports_.shell.StartRotationTimer();
    } else {
        ports_.shell.StopRotationTimer();
    }
}

void PanelController::TakeSpeakerPlacesFromImages() {
    for (std::size_t i = 0; i < kSpeakerCount; ++i) {
        const Control& image = At(kSpeakerImages[i]);
        settings_.speakerPlaces[i] = {image.left, image.top};
    }
}

void PanelController::OnRotationTick() { controller_.RotationTick(); }

void PanelController::OnPresencePoll() {
    presence_.OnPollTimer();
    SyncRotationTimer();
}

void PanelController::OnDeviceChange(const DeviceChange& change) {
    hid_.ForgetInterfaces();
    // Taken before presence_ handles the change, so a device leaving can be told apart from any
    // other change.
    const bool wasPresent = settings_.devicePresent;
    presence_.OnDeviceChange(change);
    // The device that left keeps its settings on disk at once, not only after the save timer.
    if (constructed_ && wasPresent && !settings_.devicePresent) SaveChangedSettings();
    SyncRotationTimer();
    if (constructed_) ApplyRememberedPreset();
    ports_.host.ProcessPendingMessages();
}

void PanelController::OnExit() {
    if (constructed_) NoteChanges();
    // Cleared right after the last NoteChanges, so a save timer or event that arrives during the
    // exit finds the panel not constructed and does nothing.
    constructed_ = false;
    if (saveTimerRunning_) ports_.shell.StopSaveTimer();
    saveTimerRunning_ = false;
    controller_.RestoreDeviceOnExit();
    if (rotationTimerRunning_) ports_.shell.StopRotationTimer();
    rotationTimerRunning_ = false;
}

void PanelController::ShowNotice(const FileNotice& notice) {
    if (notice) ports_.shell.ShowFileNotice(*notice);
}

bool PanelController::NoteChanges() {
    bool changed = false;
    // The preset is remembered through profiles_ at once. The profile's bytes only set the flag
    // that starts the save timer.
    if (settings_.currentPreset != lastSeenPreset_) {
        lastSeenPreset_ = settings_.currentPreset;
        profiles_.RememberPreset(lastSeenPreset_);
        changed = true;
    }
    // The whole profile document is rendered and compared byte for byte, so any setting that
    // reaches the file counts as a change.
    std::vector<uint8_t> now = ProfileDocumentOf(settings_).Bytes();
    if (now != lastSeenProfile_) {
        lastSeenProfile_ = std::move(now);
        changed = true;
    }
    return changed;
}

void PanelController::AfterEvent() {
    if (!constructed_ || !NoteChanges()) return;
    // The first change sets the start time, and each later change restarts the quiet wait until
    // kSaveLongestWaitMs has passed since then. Example: changes every 500 ms from 0 keep pushing
    // the 2000 ms wait until the change at 4500 ms, due at 6500. The change at 5000 ms leaves that
    // timer running. Unsigned subtraction keeps this right across a wrap of the tick count.
    const uint32_t at = ports_.clock.TickCount();
    if (!saveTimerRunning_) {
        firstUnsavedChangeAt_ = at;
    } else if (at - firstUnsavedChangeAt_ >= kSaveLongestWaitMs) {
        return;  // the running wait ends soon enough
    }
    ports_.shell.StartSaveTimer(kSaveQuietMs);
    saveTimerRunning_ = true;
}

void PanelController::OnSaveTimer() {
    ports_.shell.StopSaveTimer();
    saveTimerRunning_ = false;
    if (!constructed_) return;
    const uint32_t sinceLastSave = ports_.clock.TickCount() - lastSaveAt_;
    uint32_t wait = 0;
    // While a control is held pressed, the save waits another quiet period instead of writing in
    // the middle of a drag.
    if (pressed_) {
        wait = kSaveQuietMs;
    } else if (saved_ && sinceLastSave < kSaveIntervalMs) {
        wait = kSaveIntervalMs - sinceLastSave;
    }
    if (wait != 0) {
        ports_.shell.StartSaveTimer(wait);
        saveTimerRunning_ = true;
        return;
    }
    SaveChangedSettings();
}

void PanelController::SaveChangedSettings() {
    const FileNotice notice = profiles_.SaveLastProfileQuietly();
    // The time is taken whether the save succeeded or not, so a failing save is also held to the
    // once-a-second limit.
    lastSaveAt_ = ports_.clock.TickCount();
    saved_ = true;
    ShowNotice(notice);
}

bool PanelController::SaveBeforeSessionEnds() {
    if (!constructed_) return true;
    // Brings the remembered preset and the baseline up to date; its result is ignored because the
    // save is made either way.
    NoteChanges();
    // A failure told before is not told again, but the answer still says the files lag behind.
    profiles_.SaveLastProfileQuietly();
    return !profiles_.LastProfileOutOfDate();
}

void PanelController::SessionEnding() {
    // Run through the dispatcher so it waits its turn behind an input already running; the success
    // answer is discarded here.
    inputs_.Run(InputKind::Event(), [this] { static_cast<void>(SaveBeforeSessionEnds()); });
}

void PanelController::LoadLastProfile() {
    // A damaged last profile must not keep the program from starting; what it cost is told.
    ShowNotice(memory_.LoadAtStart(presence_.identity()));
}

void PanelController::DeviceArrived(const DeviceIdentity& identity) {
    ShowNotice(memory_.TakeSettingsOf(identity));
}

void PanelController::SetNewDevicesStartFromCurrent(bool current) {
    ShowNotice(
        memory_.SetNewDevicesStart(current ? NewDeviceStart::kCurrent : NewDeviceStart::kDefaults));
}

void PanelController::SaveLastProfile() {
    // The device is still put back; the failure is told when the exit is over.
    if (auto notice = profiles_.SaveLastProfile()) throw FileLoadError(*notice);
}

void PanelController::SaveProfile() { ShowNotice(profiles_.SaveButton()); }

void PanelController::LoadProfile() {
    const FileNotice notice = profiles_.LoadButton();
    loadNoticeShown_ = notice.has_value();
    ShowNotice(notice);
}

// ---- mouse ----

void PanelController::HookLeftPress(Point screen, Point client) {
    window_.HookPress(screen, client);
}

void PanelController::HookMove(Point screen) { window_.HookMove(screen); }

void PanelController::HookLeftRelease() { window_.HookRelease(); }

std::optional<ControlId> PanelController::FormControlAt(Point client) const {
    const ControlModel& controls = window_.Controls();
    return controls.ControlAt(controls.Get(u"TAudioMainForm"), client, false);
}

bool PanelController::OnBackground(std::optional<ControlId> control) const {
    // No control at all, or the form's background image, counts as the background.
    return !control || window_.Controls()[*control].name == u"MainFormImage";
}

FormMouseAction PanelController::LeftButtonDown(Point client) {
    const auto control = FormControlAt(client);
    // The keyboard focus hears of every press, background included, before the control's kind is
    // checked.
    keyboard_.PointerPressed(control);
    if (OnBackground(control)) return FormMouseAction::kDragWindow;
    const ControlKind kind = window_.Controls()[*control].kind;
    // Only images and labels are pressed and remembered in pressed_; other kinds get nothing from
    // this path.
    if (kind != ControlKind::Image && kind != ControlKind::Label) return FormMouseAction::kNone;
    pressed_ = control;
    window_.Press(*control);
    return FormMouseAction::kNone;
}

void PanelController::LeftButtonUp(Point client) {
    if (!pressed_) return;
    const ControlId control = *pressed_;
    // Cleared before Release and Click. From then on OnSaveTimer no longer defers the save for a
    // press, and a second release finds nothing pressed.
    pressed_.reset();
    const ControlModel& controls = window_.Controls();
    const Point origin = controls.ClientOrigin(control);
    const Control& pressed = controls[control];
    // The right and bottom edges are excluded: a control with origin x 10 and width 20 takes x 10
    // to 29.
    const bool inside = client.x >= origin.x && client.y >= origin.y &&
                        client.x < origin.x + pressed.width && client.y < origin.y + pressed.height;
    window_.Release(control);
    if (inside) window_.Click(control);
}

std::vector<AccessibleElement> PanelController::AccessibleControls() {
    const auto focused = keyboard_.Focused();
    return DescribeControls(window_, State(),
                            focused ? std::optional(focused->control) : std::nullopt);
}

std::optional<PanelController::ReaderRequest> PanelController::ReaderRequestAt(
    std::size_t index) const {
    const auto control = keyboard_.ReaderControlAt(index);
    if (!control) return std::nullopt;
    return ReaderRequest{*control};
}

FormMouseAction PanelController::RightButtonDown(Point client) {
    // A right press on the background asks the shell to close the program; on a control it asks
    // for nothing.
    return OnBackground(FormControlAt(client)) ? FormMouseAction::kCloseProgram
                                               : FormMouseAction::kNone;
}

}  // namespace tonedeck
