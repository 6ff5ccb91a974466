/*
 * Describes every tagged control of the main window (buttons, knobs, the bars beside them and the
 * speaker images) in one static table, and derives from the panel state what each one shows.
 * Lookups go by tag through ControlForTag or by group, index and kind through ControlIn. StateOf
 * then combines, for one control on the current page, whether it can be used, whether it is on,
 * its numeric value and which picture to draw. Switch settings, the chosen preset and effect, the
 * link modes and the sync setting are all read from PanelState, so the table itself is never
 * changed after it is built.
 */
#include "panel/window/control_table.h"

#include <stdexcept>

namespace tonedeck {

namespace {

using K = TagKind;
using G = ControlGroup;
using F = StateFlag;
using P = SettingsPage;
using W = WithoutDevice;

}  // namespace

// Built on first call and kept for the program's life, so the pointers and references the lookups
// hand out stay valid. The designators in each row must follow the member order of TaggedControl,
// as C++ requires for designated initializers; members a row leaves out take their default values.
const std::vector<TaggedControl>& ControlTable() {
    // Knobs and their bars share a group and index and differ only in kind, which is why ControlIn
    // matches all three: G::EqBand with index 2 is the 1200 Hz knob as K::Knob and its bar as
    // K::Bar. Radio rows count from 1 (presets 1-4, effects 1-5) because SwitchedOn compares their
    // index with currentPreset and currentEffect; tabs and speakers count from 0. The link cycles
    // list three pictures in mode order for StateOf, and two switch rows share F::D3Enable, so
    // they show the same state.
    static const std::vector<TaggedControl> table = {
        {.tag = tags::kClose,
         .kind = K::Push,
         .section = u"Main",
         .pictures = {u"CloseImageUp", u"CloseImageDown"},
         .nameKey = u"NameClose"},
        {.tag = tags::kMinimize,
         .kind = K::Push,
         .section = u"Main",
         .pictures = {u"MinimizeImageUp", u"MinimizeImageDown"},
         .nameKey = u"NameMinimize"},
        {.tag = tags::kSave,
         .kind = K::Push,
         .section = u"Main",
         .pictures = {u"Menu1ImageUp", u"Menu1ImageDown"},
         .labelKey = u"LabelMenu1",
         .withoutDevice = W::Warns},
        {.tag = tags::kLoad,
         .kind = K::Push,
         .section = u"Main",
         .pictures = {u"Menu2ImageUp", u"Menu2ImageDown"},
         .labelKey = u"LabelMenu2",
         .withoutDevice = W::Warns},
        {.tag = tags::kAbout,
         .kind = K::Push,
         .section = u"Main",
         .pictures = {u"Menu3ImageUp", u"Menu3ImageDown"},
         .labelKey = u"LabelMenu3",
         .withoutDevice = W::DoesNothing},
        {.tag = tags::kEqReset,
         .kind = K::Push,
         .page = P::kEq,
         .section = u"EQ",
         .pictures = {u"EQResetImageUp", u"EQResetImageDown"},
         .labelKey = u"LabelEQReset",
         .withoutDevice = W::Warns},
        {.tag = tags::k3DReset,
         .kind = K::Push,
         .page = P::k3D,
         .section = u"3D",
         .pictures = {u"D3ResetImageUp", u"D3ResetImageDown"},
         .labelKey = u"Label3DReset",
         .withoutDevice = W::Warns},
        {.tag = tags::kEqEnable,
         .kind = K::Switch,
         .page = P::kEq,
         .flag = F::EqEnable,
         .section = u"EQ",
         .pictures = {u"EQEQENImageUp", u"EQEQENImageDown"},
         .labelKey = u"LabelEQEnable",
         .withoutDevice = W::Warns},
        {.tag = tags::k3DEnable,
         .kind = K::Switch,
         .page = P::kEq,
         .flag = F::D3Enable,
         .section = u"EQ",
         .pictures = {u"EQ3DENImageUp", u"EQ3DENImageDown"},
         .labelKey = u"LableEQ3DEnable",
         .withoutDevice = W::Warns},
        {.tag = tags::kPreset1,
         .kind = K::Radio,
         .page = P::kEq,
         .group = G::Preset,
         .index = 1,
         .section = u"EQ",
         .pictures = {u"EQS1ImageUp", u"EQS1ImageDown"},
         .labelKey = u"LabelEQS1",
         .withoutDevice = W::Warns},
        {.tag = tags::kPreset2,
         .kind = K::Radio,
         .page = P::kEq,
         .group = G::Preset,
         .index = 2,
         .section = u"EQ",
         .pictures = {u"EQS2ImageUp", u"EQS2ImageDown"},
         .labelKey = u"LabelEQS1",
         .withoutDevice = W::Warns},
        {.tag = tags::kPreset3,
         .kind = K::Radio,
         .page = P::kEq,
         .group = G::Preset,
         .index = 3,
         .section = u"EQ",
         .pictures = {u"EQS3ImageUp", u"EQS3ImageDown"},
         .labelKey = u"LabelEQS1",
         .withoutDevice = W::Warns},
        {.tag = tags::kPreset4,
         .kind = K::Radio,
         .page = P::kEq,
         .group = G::Preset,
         .index = 4,
         .section = u"EQ",
         .pictures = {u"EQS4ImageUp", u"EQS4ImageDown"},
         .labelKey = u"LabelEQS1",
         .withoutDevice = W::Warns},
        {.tag = tags::kFbm,
         .kind = K::Switch,
         .page = P::k3D,
         .flag = F::Fbm,
         .section = u"3D",
         .pictures = {u"D3FBMImageUp", u"D3FBMImageDown"},
         .labelKey = u"Label3DFBM",
         .withoutDevice = W::Warns},
        {.tag = tags::kAlphaLink,
         .kind = K::Cycle,
         .page = P::k3D,
         .group = G::Link,
         .index = 0,
         .flag = F::AlphaLinkMode,
         .section = u"3D",
         .pictures = {u"D3AlphaIndepImage", u"D3AlphaDepImage", u"D3AlphaInvImage"},
         .nameKey = u"NameAlphaLink"},
        {.tag = tags::kBetaLink,
         .kind = K::Cycle,
         .page = P::k3D,
         .group = G::Link,
         .index = 1,
         .flag = F::BetaLinkMode,
         .section = u"3D",
         .pictures = {u"D3BetaIndepImage", u"D3BetaDepImage", u"D3BetaInvImage"},
         .nameKey = u"NameBetaLink"},
        // By tag, not by component name: tag 18 is the bathroom button, 20 the stone gallery.
        {.tag = tags::kEffectNone,
         .kind = K::Radio,
         .page = P::kEffect,
         .group = G::Effect,
         .index = 1,
         .section = u"Effect",
         .pictures = {u"EffectButtonNonImageUp", u"EffectButtonNonImageDown"},
         .labelKey = u"LabelEffectNothing",
         .withoutDevice = W::Warns},
        {.tag = tags::kEffectTheater,
         .kind = K::Radio,
         .page = P::kEffect,
         .group = G::Effect,
         .index = 2,
         .section = u"Effect",
         .pictures = {u"EffectButtonTheaterImageUp", u"EffectButtonTheaterImageDown"},
         .labelKey = u"LabelEffectNothing",
         .withoutDevice = W::Warns},
        {.tag = tags::kEffectBathroom,
         .kind = K::Radio,
         .page = P::kEffect,
         .group = G::Effect,
         .index = 3,
         .section = u"Effect",
         .pictures = {u"EffectButtonBathroomImageUp", u"EffectButtonBathroomImageDown"},
         .labelKey = u"LabelEffectNothing",
         .withoutDevice = W::Warns},
        {.tag = tags::kEffectLivingroom,
         .kind = K::Radio,
         .page = P::kEffect,
         .group = G::Effect,
         .index = 4,
         .section = u"Effect",
         .pictures = {u"EffectButtonLivingroomImageUp", u"EffectButtonLivingroomImageDown"},
         .labelKey = u"LabelEffectNothing",
         .withoutDevice = W::Warns},
        {.tag = tags::kEffectStoneGallery,
         .kind = K::Radio,
         .page = P::kEffect,
         .group = G::Effect,
         .index = 5,
         .section = u"Effect",
         .pictures = {u"EffectButtonStoneGalleryImageUp", u"EffectButtonStoneGalleryImageDown"},
         .labelKey = u"LabelEffectNothing",
         .withoutDevice = W::Warns},
        {.tag = tags::kMicBoost,
         .kind = K::Switch,
         .page = P::kMic,
         .flag = F::MicBoost,
         .section = u"Mic",
         .pictures = {u"MicBoostImageUp", u"MicBoostImageDown"},
         .labelKey = u"LabelMicBoost",
         .withoutDevice = W::Warns},
        {.tag = tags::kMicMute,
         .kind = K::Switch,
         .page = P::kMic,
         .flag = F::MicMute,
         .section = u"Mic",
         .pictures = {u"MicMuteImageUp", u"MicMuteImageDown"},
         .labelKey = u"LabelMicMute",
         .withoutDevice = W::Warns},
        // The page tabs warn in their own handling, which also guards a press on their label.
        {.tag = tags::kPageEq,
         .kind = K::PageTab,
         .group = G::Page,
         .index = 0,
         .labelKey = u"LabelPageEQ",
         .withoutDevice = W::Warns},
        {.tag = tags::kPage3D,
         .kind = K::PageTab,
         .group = G::Page,
         .index = 1,
         .labelKey = u"LabelPageEQ",
         .withoutDevice = W::Warns},
        {.tag = tags::kPageEffect,
         .kind = K::PageTab,
         .group = G::Page,
         .index = 2,
         .labelKey = u"LabelPageEQ",
         .withoutDevice = W::Warns},
        {.tag = tags::kPageMic,
         .kind = K::PageTab,
         .group = G::Page,
         .index = 3,
         .labelKey = u"LabelPageEQ",
         .withoutDevice = W::Warns},
        {.tag = tags::kPageVirtual,
         .kind = K::PageTab,
         .group = G::Page,
         .index = 4,
         .labelKey = u"LabelPageEQ",
         .withoutDevice = W::Warns},
        // Acts only with the device and on the equalizer and 3D pages; elsewhere a press does
        // nothing and the keyboard passes it by.
        {.tag = tags::kSync,
         .kind = K::SyncToggle,
         .labelKey = u"LabelSync",
         .withoutDevice = W::DoesNothing},
        {.tag = tags::kVirtualEnable,
         .kind = K::Switch,
         .page = P::kVirtual71,
         .flag = F::VirtualEnable,
         .section = u"Virtual7ch1",
         .pictures = {u"VirtualEnableImageUp", u"VirtualEnableImageDown"},
         .labelKey = u"Label7ch1Enable",
         .withoutDevice = W::Warns},
        {.tag = tags::kVirtualReset,
         .kind = K::Push,
         .page = P::kVirtual71,
         .section = u"Virtual7ch1",
         .pictures = {u"VirtualResetUpImage", u"VirtualResetDownImage"},
         .labelKey = u"Label7ch1Reset",
         .withoutDevice = W::Warns},
        {.tag = tags::kRotateClockwise,
         .kind = K::Switch,
         .page = P::kVirtual71,
         .flag = F::RotateClockwise,
         .section = u"Virtual7ch1",
         .pictures = {u"VirtualClockwiseUpImage", u"VirtualClockwiseDownImage"},
         .labelKey = u"LabelVirtualClockwise"},
        {.tag = tags::kRotateCounterclockwise,
         .kind = K::Switch,
         .page = P::kVirtual71,
         .flag = F::RotateCounterclockwise,
         .section = u"Virtual7ch1",
         .pictures = {u"VirtualCounterclockwiseUpImage", u"VirtualCounterclockwiseDownImage"},
         .labelKey = u"LabelVirtualCounterclockwise"},
        {.tag = tags::kLed,
         .kind = K::Switch,
         .flag = F::LedOn,
         .section = u"Main",
         .pictures = {u"LedImageUp", u"LedImageDown"},
         .nameKey = u"NameLed",
         .withoutDevice = W::Warns},
        {.tag = tags::k3DEnableOn3DPage,
         .kind = K::Switch,
         .page = P::k3D,
         .flag = F::D3Enable,
         .section = u"3D",
         .pictures = {u"D33DENImageUp", u"D33DENImageDown"},
         .labelKey = u"Label3DEnable",
         .withoutDevice = W::Warns},
        {.tag = tags::kListen,
         .kind = K::Switch,
         .page = P::kMic,
         .flag = F::Listen,
         .section = u"Mic",
         .pictures = {u"ListenImageUp", u"ListenImageDown"},
         .labelKey = u"LabelListen",
         .withoutDevice = W::Warns},
        // The equalizer knobs take the frequency written under their bar as their name.
        {.tag = tags::kEq60Hz,
         .kind = K::Knob,
         .page = P::kEq,
         .group = G::EqBand,
         .index = 0,
         .nameLabel = u"EQ60HzLabel",
         .track = u"EQ60HzBarImage",
         .withoutDevice = W::Warns},
        {.tag = tags::kEq300Hz,
         .kind = K::Knob,
         .page = P::kEq,
         .group = G::EqBand,
         .index = 1,
         .nameLabel = u"EQ300HzLabel",
         .track = u"EQ300HzBarImage",
         .withoutDevice = W::Warns},
        {.tag = tags::kEq1200Hz,
         .kind = K::Knob,
         .page = P::kEq,
         .group = G::EqBand,
         .index = 2,
         .nameLabel = u"EQ1200HzLabel",
         .track = u"EQ1200HzBarImage",
         .withoutDevice = W::Warns},
        {.tag = tags::kEq3600Hz,
         .kind = K::Knob,
         .page = P::kEq,
         .group = G::EqBand,
         .index = 3,
         .nameLabel = u"EQ3600HzLabel",
         .track = u"EQ3600HzBarImage",
         .withoutDevice = W::Warns},
        {.tag = tags::kEq12000Hz,
         .kind = K::Knob,
         .page = P::kEq,
         .group = G::EqBand,
         .index = 4,
         .nameLabel = u"EQ12000HzLabel",
         .track = u"EQ12000HzBarImage",
         .withoutDevice = W::Warns},
        // 3D knobs by `D3Knob`.
        {.tag = tags::k3DLeftBeta,
         .kind = K::Knob,
         .page = P::k3D,
         .group = G::Sound3D,
         .index = 0,
         .nameKey = u"Name3DLeftBeta",
         .track = u"D3LBetaBarImage",
         .withoutDevice = W::Warns},
        {.tag = tags::k3DLeftAlpha,
         .kind = K::Knob,
         .page = P::k3D,
         .group = G::Sound3D,
         .index = 1,
         .nameKey = u"Name3DLeftAlpha",
         .track = u"D3LAlphaBarImage",
         .withoutDevice = W::Warns},
        {.tag = tags::k3DRightBeta,
         .kind = K::Knob,
         .page = P::k3D,
         .group = G::Sound3D,
         .index = 2,
         .nameKey = u"Name3DRightBeta",
         .track = u"D3RBetaBarImage",
         .withoutDevice = W::Warns},
        {.tag = tags::k3DRightAlpha,
         .kind = K::Knob,
         .page = P::k3D,
         .group = G::Sound3D,
         .index = 3,
         .nameKey = u"Name3DRightAlpha",
         .track = u"D3RAlphaBarImage",
         .withoutDevice = W::Warns},
        {.tag = tags::kMicKnob,
         .kind = K::Knob,
         .page = P::kMic,
         .group = G::MicGain,
         .nameKey = u"NameMicGain",
         .track = u"MicBarImage",
         .withoutDevice = W::Warns},
        {.tag = tags::kEq60HzBar,
         .kind = K::Bar,
         .page = P::kEq,
         .group = G::EqBand,
         .index = 0,
         .withoutDevice = W::Warns},
        {.tag = tags::kEq300HzBar,
         .kind = K::Bar,
         .page = P::kEq,
         .group = G::EqBand,
         .index = 1,
         .withoutDevice = W::Warns},
        {.tag = tags::kEq1200HzBar,
         .kind = K::Bar,
         .page = P::kEq,
         .group = G::EqBand,
         .index = 2,
         .withoutDevice = W::Warns},
        {.tag = tags::kEq3600HzBar,
         .kind = K::Bar,
         .page = P::kEq,
         .group = G::EqBand,
         .index = 3,
         .withoutDevice = W::Warns},
        {.tag = tags::kEq12000HzBar,
         .kind = K::Bar,
         .page = P::kEq,
         .group = G::EqBand,
         .index = 4,
         .withoutDevice = W::Warns},
        {.tag = tags::kMicBar,
         .kind = K::Bar,
         .page = P::kMic,
         .group = G::MicGain,
         .withoutDevice = W::Warns},
        // Speakers in the order of the speaker field.
        {.tag = tags::kSpeakerL,
         .kind = K::Speaker,
         .page = P::kVirtual71,
         .group = G::Speaker,
         .index = 0,
         .withoutDevice = W::Warns},
        {.tag = tags::kSpeakerR,
         .kind = K::Speaker,
         .page = P::kVirtual71,
         .group = G::Speaker,
         .index = 1,
         .withoutDevice = W::Warns},
        {.tag = tags::kSpeakerC,
         .kind = K::Speaker,
         .page = P::kVirtual71,
         .group = G::Speaker,
         .index = 2,
         .withoutDevice = W::Warns},
        {.tag = tags::kSpeakerSub,
         .kind = K::Speaker,
         .page = P::kVirtual71,
         .group = G::Speaker,
         .index = 3,
         .withoutDevice = W::Warns},
        {.tag = tags::kSpeakerLS,
         .kind = K::Speaker,
         .page = P::kVirtual71,
         .group = G::Speaker,
         .index = 4,
         .withoutDevice = W::Warns},
        {.tag = tags::kSpeakerRS,
         .kind = K::Speaker,
         .page = P::kVirtual71,
         .group = G::Speaker,
         .index = 5,
         .withoutDevice = W::Warns},
        {.tag = tags::kSpeakerLB,
         .kind = K::Speaker,
         .page = P::kVirtual71,
         .group = G::Speaker,
         .index = 6,
         .withoutDevice = W::Warns},
        {.tag = tags::kSpeakerRB,
         .kind = K::Speaker,
         .page = P::kVirtual71,
         .group = G::Speaker,
         .index = 7,
         .withoutDevice = W::Warns},
    };
    return table;
}

namespace {

// A switch's setting, or a link button's mode (-1 until first chosen).
int FlagValue(StateFlag flag, const PanelState& state) {
    // Bool settings come back as 0 or 1; the link modes come back as stored, so a cycle's -1
    // reaches StateOf unchanged. Listing every enumerator with no default lets compilers that
    // check switch coverage flag a new StateFlag left out here.
    switch (flag) {
        case F::LedOn:
            return state.ledOn;
        case F::EqEnable:
            return state.eqEnable;
        case F::D3Enable:
            return state.d3Enable;
        case F::Fbm:
            return state.fbm;
        case F::MicBoost:
            return state.micBoost;
        case F::MicMute:
            return state.micMute;
        case F::Listen:
            return state.listen;
        case F::VirtualEnable:
            return state.virtualEnable;
        case F::RotateClockwise:
            return state.rotateClockwise;
        case F::RotateCounterclockwise:
            return state.rotateCounterclockwise;
        case F::AlphaLinkMode:
            return state.alphaLinkMode;
        case F::BetaLinkMode:
            return state.betaLinkMode;
        // F::None, and any value outside the enumeration, falls through to 0.
        case F::None:
            break;
    }
    return 0;
}

// Radios read their group's current choice, and every other kind reads its flag: a link cycle gets
// its mode, a switch 0 or 1, and a row with no flag whatever FlagValue gives for that.
int ValueOf(const TaggedControl& control, const PanelState& state) {
    // Tested first so that for a radio the group, not the flag, decides the value.
    if (control.kind != K::Radio) return FlagValue(control.flag, state);
    // Any radio group other than G::Preset reads the effect; in the table that is only G::Effect.
    return control.group == G::Preset ? state.currentPreset : state.currentEffect;
}

// On means the down picture: a switch whose setting is non-zero, a radio whose index equals its
// group's current choice (preset radio 3 is on while currentPreset is 3), the tab of the showing
// page, or the sync button while syncToDevice is set.
bool SwitchedOn(const TaggedControl& control, const PanelState& state, SettingsPage page) {
    switch (control.kind) {
        case K::Switch:
            return FlagValue(control.flag, state) != 0;
        case K::Radio:
            return control.index == ValueOf(control, state);
        case K::PageTab:
            // `page` is the page now showing; a tab is on only when the page its index opens is
            // that page.
            return OpensPage(control) == page;
        case K::SyncToggle:
            // Sync reads its own PanelState member rather than a flag.
            return state.syncToDevice;
        default:
            // Pushes, cycles, knobs, bars and speakers are never on.
            return false;
    }
}

// Whether a control can be used now, from the device presence, its withoutDevice rule and, for
// sync, the showing page.
bool Available(const TaggedControl& control, const PanelState& state, SettingsPage page) {
    // The sync check comes first, so off the equalizer and 3D pages sync is unavailable even with
    // the device present.
    if (control.kind == K::SyncToggle && page != P::kEq && page != P::k3D) return false;
    // Without the device only rows whose withoutDevice is W::Acts stay available; W::Warns and
    // W::DoesNothing rows both need it.
    return control.withoutDevice == W::Acts || state.devicePresent;
}

}  // namespace

// Linear scan in table order, so the first row with the tag wins; nullptr for any tag no row has.
const TaggedControl* ControlForTag(int tag) {
    for (const TaggedControl& entry : ControlTable()) {
        if (entry.tag == tag) return &entry;
    }
    return nullptr;
}

// Returns the first row matching group, index and kind, and throws std::logic_error when none
// does, so callers pass only combinations the table holds. The mic knob and mic bar give no index
// and are found with their default index.
const TaggedControl& ControlIn(ControlGroup group, int index, TagKind kind) {
    for (const TaggedControl& entry : ControlTable()) {
        if (entry.group == group && entry.index == index && entry.kind == kind) return entry;
    }
    throw std::logic_error("no such control in the control table");
}

// Folds the four parts of what a control shows into one ControlState. `page` is the settings page
// now showing, which only the tab and sync rows depend on.
ControlState StateOf(const TaggedControl& control, const PanelState& state, SettingsPage page) {
    ControlState shown;
    // Worked out apart from the on state, so a switch whose setting is on still shows on while
    // unavailable.
    shown.available = Available(control, state, page);
    shown.on = SwitchedOn(control, state, page);
    // Filled for every kind: the mode for link cycles, the current choice for radios, 0 or 1 for
    // switches.
    shown.value = ValueOf(control, state);
    if (control.kind == K::Cycle) {
        // A link button never pressed shows the independent picture.
        const int mode = shown.value;
        // Modes 1 and 2 pick the second and third pictures of the row, and 0, -1 or any other
        // value picks the first; for example, alphaLinkMode 2 draws D3AlphaInvImage.
        shown.picture = mode == 1 || mode == 2 ? static_cast<std::size_t>(mode) : 0;
    } else {
        // For every other kind, index 1 (the down picture) while on and 0 (the up picture)
        // otherwise; a row with no pictures still gets 0 or 1.
        shown.picture = shown.on ? 1 : 0;
    }
    return shown;
}

// Only knobs, bars and speakers are not buttons; every other kind, the page tabs and the sync
// toggle included, counts as one.
bool IsButton(TagKind kind) { return kind != K::Knob && kind != K::Bar && kind != K::Speaker; }

// The tab's index is read as the page's numeric value, so tab index 3 opens the page whose
// SettingsPage value is 3.
SettingsPage OpensPage(const TaggedControl& tab) { return static_cast<SettingsPage>(tab.index); }

// Only a switch with a real flag has company: every switch row with the same flag, itself
// included, in table order. So k3DEnable gives {k3DEnable, k3DEnableOn3DPage}, which show the same
// state. Any other tag, including one with no row, comes back alone.
std::vector<int> TagsShowingAlike(int tag) {
    const TaggedControl* control = ControlForTag(tag);
    if (!control || control->kind != K::Switch || control->flag == F::None) return {tag};
    std::vector<int> alike;
    for (const TaggedControl& entry : ControlTable()) {
        if (entry.kind == K::Switch && entry.flag == control->flag) alike.push_back(entry.tag);
    }
    return alike;
}

// Steps the link mode 0 to 1 to 2 and back to 0; a mode never chosen (-1), or any other value out
// of range, starts again at 0. For example, 1 gives 2, 2 gives 0 and -1 gives 0.
int NextLinkMode(int mode) { return mode >= 2 || mode < 0 ? 0 : mode + 1; }

}  // namespace tonedeck
