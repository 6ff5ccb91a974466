// The window's buttons, tabs, bars and drags, turned into the settings pages' actions.

#include "panel/app/panel_controller.h"
#include "panel/settings/d3_page.h"
#include "panel/settings/eq_page.h"
#include "panel/settings/mic_slider.h"
#include "panel/window/control_table.h"

namespace tonedeck {

namespace {

// The tagged control the window gives `id`, when it is of that kind and on that page.
const TaggedControl* OnPage(const ControlModel& controls, ControlId id, TagKind kind,
                            SettingsPage page) {
    // A tag missing from the tag table, a control of another kind or a control on another page all
    // give null, so callers only need one check before stopping.
    const TaggedControl* control = ControlForTag(controls[id].tag);
    return control && control->kind == kind && control->page == page ? control : nullptr;
}

// Maps a group and index to its knob's tag; bar presses and 3D drags use it to find the knob image
// that belongs to the same slider.
int KnobTag(ControlGroup group, int index) { return ControlIn(group, index, TagKind::Knob).tag; }

}  // namespace

// A snapshot of the settings that menus, hotkeys and commands reason about; callers take a fresh
// one before and after an action so the two states can be compared.
PanelState PanelController::State() const {
    PanelState state;
    state.devicePresent = settings_.devicePresent;
    state.syncToDevice = settings_.syncToDevice;
    state.ledOn = settings_.ledOn;
    state.eqEnable = settings_.eqEnable;
    state.d3Enable = settings_.d3Enable;
    state.fbm = settings_.d3.fbm;
    state.micBoost = settings_.micBoost;
    state.micMute = settings_.micMute;
    state.listen = settings_.listen;
    state.virtualEnable = settings_.virtualEnable;
    state.rotateClockwise = settings_.rotateClockwise;
    state.rotateCounterclockwise = settings_.rotateCounterclockwise;
    state.currentPreset = settings_.currentPreset;
    state.currentEffect = settings_.currentEffect;
    state.alphaLinkMode = settings_.alphaLinkMode;
    state.betaLinkMode = settings_.betaLinkMode;
    state.micGain = settings_.micGain;
    return state;
}

// Device-backed switches only call the controller's toggle when the wanted state differs from the
// stored one, because a toggle flips rather than sets: asking for on while eqEnable is already
// true does nothing, where a toggle would turn it off. Mic boost and mute write the setting and
// pass it straight to mic_; the rotation switches write the setting and then resync the rotation
// timer. Tags missing from the table, None and the link-mode flags change nothing here; link modes
// are written by SetLinkMode.
void PanelController::SetSwitch(int tag, bool on) {
    const TaggedControl* button = ControlForTag(tag);
    if (!button) return;
    switch (button->flag) {
        case StateFlag::EqEnable:
            if (on != settings_.eqEnable) controller_.ToggleEqEnable();
            break;
        case StateFlag::D3Enable:
            if (on != settings_.d3Enable) controller_.Toggle3DEnable();
            break;
        case StateFlag::Fbm:
            if (on != settings_.d3.fbm) controller_.ToggleFbm();
            break;
        case StateFlag::MicBoost:
            settings_.micBoost = on;
            mic_.SetBoost(on);
            break;
        case StateFlag::MicMute:
            settings_.micMute = on;
            mic_.SetMute(on);
            break;
        case StateFlag::Listen:
            SwitchListening(on);
            break;
        case StateFlag::VirtualEnable:
            if (on != settings_.virtualEnable) controller_.ToggleVirtualEnable();
            break;
        case StateFlag::RotateClockwise:
            settings_.rotateClockwise = on;
            SyncRotationTimer();
            break;
        case StateFlag::RotateCounterclockwise:
            settings_.rotateCounterclockwise = on;
            SyncRotationTimer();
            break;
        case StateFlag::LedOn:
            if (on != settings_.ledOn) controller_.ToggleLed();
            break;
        case StateFlag::None:
        case StateFlag::AlphaLinkMode:
        case StateFlag::BetaLinkMode:
            break;
    }
}

// Both successful outcomes return quietly; each failing outcome picks its own text key, and one
// warning in the current language follows.
void PanelController::SwitchListening(bool on) {
    const char16_t* problem = nullptr;
    switch (mic_.SwitchListening(settings_, on)) {
        case ListenOutcome::kSet:
        case ListenOutcome::kSetWithRestart:
            return;
        case ListenOutcome::kRestartFailed:
            problem = u"ListenNoRestart";
            break;
        case ListenOutcome::kNeedsAdministrator:
            problem = u"ListenNeedsAdministrator";
            break;
        case ListenOutcome::kFailed:
            problem = u"ListenNotChanged";
            break;
    }
    ports_.host.ShowWarning(CurrentQuickTexts().Text(problem));
}

void PanelController::SelectPreset(int preset) { controller_.SelectPreset(preset); }

void PanelController::SelectEffect(int effect) { controller_.SelectEffect(effect); }

// Any tag other than kAlphaLink writes the beta link mode, so callers must pass one of the two
// link tags.
void PanelController::SetLinkMode(int tag, int mode) {
    (tag == tags::kAlphaLink ? settings_.alphaLinkMode : settings_.betaLinkMode) = mode;
}

void PanelController::SetSyncToDevice(bool on, SettingsPage page) {
    controller_.SetSyncToDevice(on, page);
}

// Tags other than the three reset buttons are ignored.
void PanelController::ResetClicked(int tag) {
    switch (tag) {
        case tags::kEqReset:
            controller_.ResetEqualizer();
            break;
        case tags::k3DReset:
            controller_.Reset3D();
            break;
        case tags::kVirtualReset:
            controller_.ResetSpeakers();
            break;
        default:
            break;
    }
}

void PanelController::PageShown(SettingsPage page) { controller_.PageShown(page); }

void PanelController::StartLevelCapture() { mic_.StartLevelCapture(); }

void PanelController::StopLevelCapture() { mic_.StopLevelCapture(); }

// Moves a slider's knob to where its bar was pressed. The bar must belong to the page being shown;
// its group and index lead to the last image tagged as the matching knob, which is expected to
// exist, and that knob's height goes into the conversion from press point to knob top.
void PanelController::BarPressed(SettingsPage page, ControlId bar, Point pointInPage) {
    const ControlModel& controls = window_.Controls();
    const TaggedControl* pressed = OnPage(controls, bar, TagKind::Bar, page);
    if (!pressed) return;
    const Control& knob =
        controls[*controls.LastImageWithTag(KnobTag(pressed->group, pressed->index))];
    // EQ presses go through MoveEqKnob, so the current preset's stored offset and the device both
    // follow; mic presses turn the point into a slider top and apply the gain. Bars of any other
    // group do nothing.
    if (pressed->group == ControlGroup::EqBand) {
        const SkinLayout& layout = window_.Layout();
        MoveEqKnob(pressed->index,
                   EqKnobTopForBarPress(pointInPage.y, knob.height,
                                        EqSliderGeometry{layout.EqSliderTop, layout.SliderRange}));
    } else if (pressed->group == ControlGroup::MicGain) {
        mic_.ApplyGainPlace(settings_,
                            MicBarPressTop(pointInPage.y, knob.height, window_.Layout()));
    }
}

// Called with the control's new left and top; a control that is neither a knob nor a speaker on
// the shown page is left alone.
void PanelController::DragMoved(SettingsPage page, ControlId control, int left, int top) {
    ControlModel& controls = window_.Controls();
    // Only knobs and speakers move; the pages' buttons and backgrounds stay put.
    const TaggedControl* moved = OnPage(controls, control, TagKind::Knob, page);
    if (!moved) moved = OnPage(controls, control, TagKind::Speaker, page);
    if (!moved) return;
    switch (moved->group) {
        case ControlGroup::EqBand:
            MoveEqKnob(moved->index, top);
            break;
        case ControlGroup::Sound3D: {
            D3KnobTops tops{};
            // Every 3D knob's current top is gathered first, because the controller works the new
            // values out from the moved knob together with the others' places.
            for (int knob = 0; knob < kD3KnobCount; ++knob) {
                tops[static_cast<std::size_t>(knob)] =
                    controls[*controls.LastImageWithTag(KnobTag(ControlGroup::Sound3D, knob))].top;
            }
            controller_.Move3DKnob(static_cast<D3Knob>(moved->index), top, tops,
                                   window_.Layout().SliderRange);
            // This must follow the move so the labels read the new values, but it also places the
            // knobs from those values, which is why the loop below puts back the tops gathered
            // above.
            Show3DValues();
            // The knobs stay where the drag put them, between the places the values stand for.
            for (int knob = 0; knob < kD3KnobCount; ++knob) {
                controls[*controls.LastImageWithTag(KnobTag(ControlGroup::Sound3D, knob))].top =
                    tops[static_cast<std::size_t>(knob)];
            }
            break;
        }
        case ControlGroup::MicGain:
            // The drag's top is clamped to the slider's range before the gain is derived from it.
            mic_.ApplyGainPlace(settings_, ClampMicSliderTop(top, window_.Layout()));
            break;
        case ControlGroup::Speaker: {
            // The speaker's new place is given with its own size and the VirtualPicImage
            // rectangle; the controller decides where the speaker ends up.
            const Control& picture = controls[controls.Get(u"VirtualPicImage")];
            const Control& speaker = controls[control];
            controller_.DragSpeaker(moved->index, {left, top}, speaker.width, speaker.height,
                                    {picture.left, picture.top, picture.width, picture.height});
            break;
        }
        default:
            break;
    }
}

void PanelController::RescaleSpeakers(double factor) { controller_.RescaleSpeakers(factor); }

}  // namespace tonedeck
