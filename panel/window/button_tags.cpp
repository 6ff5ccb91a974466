/*
 * Keeps one static row per button tag of the main window and answers questions from it. Each row
 * holds the button's kind, skin pictures, label entry, the state flag it shows and whether it
 * waits for the device. ButtonForTag is the lookup the rest starts from: LockedWithoutDevice and
 * TagsShowingAlike read rows through it. FlagOn turns a row's flag into the matching on or off
 * member of PanelState, and SyncCanAct decides the sync button apart from the table.
 */
#include "panel/window/button_tags.h"

#include <vector>

namespace tonedeck {

namespace {

using B = ButtonKind;
using F = StateFlag;
// Named so the rows read clearly; a row that stops before this field is not locked, since the
// member defaults to false.
constexpr bool kLocked = true;

// Built once on first call and kept for the program's life, so the pointers ButtonForTag returns
// stay valid. Each row's values follow the member order of ButtonTag. Rows that omit the trailing
// fields get StateFlag::None, index 0 and no lock, so close, minimize, about, the two link cycles,
// the page tabs, sync and the two rotation switches all report unlocked. Tags 8 and 52 share
// StateFlag::D3Enable, the only flag two rows share.
const std::vector<ButtonTag>& Table() {
    static const std::vector<ButtonTag> table = {
        {tags::kClose, B::Push, u"Main", u"CloseImageUp", u"CloseImageDown", u""},
        {tags::kMinimize, B::Push, u"Main", u"MinimizeImageUp", u"MinimizeImageDown", u""},
        {tags::kSave, B::Push, u"Main", u"Menu1ImageUp", u"Menu1ImageDown", u"LabelMenu1", F::None,
         0, kLocked},
        {tags::kLoad, B::Push, u"Main", u"Menu2ImageUp", u"Menu2ImageDown", u"LabelMenu2", F::None,
         0, kLocked},
        {tags::kAbout, B::Push, u"Main", u"Menu3ImageUp", u"Menu3ImageDown", u"LabelMenu3"},
        {tags::kEqReset, B::Push, u"EQ", u"EQResetImageUp", u"EQResetImageDown", u"LabelEQReset",
         F::None, 0, kLocked},
        {tags::k3DReset, B::Push, u"3D", u"D3ResetImageUp", u"D3ResetImageDown", u"Label3DReset",
         F::None, 0, kLocked},
        {tags::kEqEnable, B::Switch, u"EQ", u"EQEQENImageUp", u"EQEQENImageDown", u"LabelEQEnable",
         F::EqEnable, 0, kLocked},
        {tags::k3DEnable, B::Switch, u"EQ", u"EQ3DENImageUp", u"EQ3DENImageDown",
         u"LableEQ3DEnable", F::D3Enable, 0, kLocked},
        {9, B::Radio, u"EQ", u"EQS1ImageUp", u"EQS1ImageDown", u"LabelEQS1", F::None, 1, kLocked},
        {10, B::Radio, u"EQ", u"EQS2ImageUp", u"EQS2ImageDown", u"LabelEQS1", F::None, 2, kLocked},
        {11, B::Radio, u"EQ", u"EQS3ImageUp", u"EQS3ImageDown", u"LabelEQS1", F::None, 3, kLocked},
        {12, B::Radio, u"EQ", u"EQS4ImageUp", u"EQS4ImageDown", u"LabelEQS1", F::None, 4, kLocked},
        {tags::kFbm, B::Switch, u"3D", u"D3FBMImageUp", u"D3FBMImageDown", u"Label3DFBM", F::Fbm, 0,
         kLocked},
        {tags::kAlphaLink, B::Cycle, u"3D", u"D3AlphaIndepImage", u"", u"", F::AlphaLinkMode, 0},
        {tags::kBetaLink, B::Cycle, u"3D", u"D3BetaIndepImage", u"", u"", F::BetaLinkMode, 1},
        // By tag, not by component name: tag 18 is the bathroom button, 20 the stone gallery.
        {16, B::Radio, u"Effect", u"EffectButtonNonImageUp", u"EffectButtonNonImageDown",
         u"LabelEffectNothing", F::None, 1, kLocked},
        {17, B::Radio, u"Effect", u"EffectButtonTheaterImageUp", u"EffectButtonTheaterImageDown",
         u"LabelEffectNothing", F::None, 2, kLocked},
        {18, B::Radio, u"Effect", u"EffectButtonBathroomImageUp", u"EffectButtonBathroomImageDown",
         u"LabelEffectNothing", F::None, 3, kLocked},
        {19, B::Radio, u"Effect", u"EffectButtonLivingroomImageUp",
         u"EffectButtonLivingroomImageDown", u"LabelEffectNothing", F::None, 4, kLocked},
        {20, B::Radio, u"Effect", u"EffectButtonStoneGalleryImageUp",
         u"EffectButtonStoneGalleryImageDown", u"LabelEffectNothing", F::None, 5, kLocked},
        {tags::kMicBoost, B::Switch, u"Mic", u"MicBoostImageUp", u"MicBoostImageDown",
         u"LabelMicBoost", F::MicBoost, 0, kLocked},
        {tags::kMicMute, B::Switch, u"Mic", u"MicMuteImageUp", u"MicMuteImageDown", u"LabelMicMute",
         F::MicMute, 0, kLocked},
        // The page tabs warn in their own handling, which also guards a press on their label.
        {23, B::PageTab, u"", u"", u"", u"LabelPageEQ", F::None, 0},
        {24, B::PageTab, u"", u"", u"", u"LabelPageEQ", F::None, 1},
        {25, B::PageTab, u"", u"", u"", u"LabelPageEQ", F::None, 2},
        {26, B::PageTab, u"", u"", u"", u"LabelPageEQ", F::None, 3},
        {27, B::PageTab, u"", u"", u"", u"LabelPageEQ", F::None, 4},
        {tags::kSync, B::SyncToggle, u"", u"", u"", u"LabelSync"},
        {tags::kVirtualEnable, B::Switch, u"Virtual7ch1", u"VirtualEnableImageUp",
         u"VirtualEnableImageDown", u"Label7ch1Enable", F::VirtualEnable, 0, kLocked},
        {tags::kVirtualReset, B::Push, u"Virtual7ch1", u"VirtualResetUpImage",
         u"VirtualResetDownImage", u"Label7ch1Reset", F::None, 0, kLocked},
        {tags::kRotateClockwise, B::Switch, u"Virtual7ch1", u"VirtualClockwiseUpImage",
         u"VirtualClockwiseDownImage", u"LabelVirtualClockwise", F::RotateClockwise},
        {tags::kRotateCounterclockwise, B::Switch, u"Virtual7ch1",
         u"VirtualCounterclockwiseUpImage", u"VirtualCounterclockwiseDownImage",
         u"LabelVirtualCounterclockwise", F::RotateCounterclockwise},
        {tags::kLed, B::Switch, u"Main", u"LedImageUp", u"LedImageDown", u"", F::LedOn, 0, kLocked},
        {tags::k3DEnableOn3DPage, B::Switch, u"3D", u"D33DENImageUp", u"D33DENImageDown",
         u"Label3DEnable", F::D3Enable, 0, kLocked},
    };
    return table;
}

}  // namespace

// Linear scan in table order, so the first row with the tag wins; nullptr for any tag without a
// row.
const ButtonTag* ButtonForTag(int tag) {
    for (const ButtonTag& entry : Table()) {
        if (entry.tag == tag) return &entry;
    }
    return nullptr;
}

// An unknown tag is never locked. Example: tag 2 (save) is locked, tag 4 (about) is not.
bool LockedWithoutDevice(int tag) {
    const ButtonTag* button = ButtonForTag(tag);
    return button && button->lockedWithoutDevice;
}

// Both conditions must hold: page 2 with the device gives false, and so does page 0 without it.
bool SyncCanAct(int page, bool devicePresent) { return devicePresent && (page == 0 || page == 1); }

// A switch with a flag is shown alike by every switch row with that flag, itself included, in
// table order: tag 8 gives {8, 52}, tag 7 gives {7}. Any other tag, known or not, comes back
// alone.
std::vector<int> TagsShowingAlike(int tag) {
    const ButtonTag* button = ButtonForTag(tag);
    // The null check comes first so an unknown tag never reaches button->kind.
    if (!button || button->kind != ButtonKind::Switch || button->flag == StateFlag::None) {
        return {tag};
    }
    std::vector<int> alike;
    for (const ButtonTag& entry : Table()) {
        if (entry.kind == ButtonKind::Switch && entry.flag == button->flag) {
            alike.push_back(entry.tag);
        }
    }
    return alike;
}

// Reads the PanelState member for each switch flag. The link modes are not on/off states, so they
// read false, like None.
bool FlagOn(StateFlag flag, const PanelState& state) {
    switch (flag) {
        case StateFlag::LedOn:
            return state.ledOn;
        case StateFlag::EqEnable:
            return state.eqEnable;
        case StateFlag::D3Enable:
            return state.d3Enable;
        case StateFlag::Fbm:
            return state.fbm;
        case StateFlag::MicBoost:
            return state.micBoost;
        case StateFlag::MicMute:
            return state.micMute;
        case StateFlag::VirtualEnable:
            return state.virtualEnable;
        case StateFlag::RotateClockwise:
            return state.rotateClockwise;
        case StateFlag::RotateCounterclockwise:
            return state.rotateCounterclockwise;
        case StateFlag::None:
        case StateFlag::AlphaLinkMode:
        case StateFlag::BetaLinkMode:
            return false;
    }
    // Reached only for a value outside the enumeration, which reads off.
    return false;
}

}  // namespace tonedeck
