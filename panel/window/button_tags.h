#pragma once
// What each tag of the main window is as a button: its kind, pictures, label entry, the state it
// shows and flips, its number among its kind, and whether it waits for the device. One table
// that the presses, the pictures and the page actions all read.

#include <string_view>
#include <vector>

#include "panel/window/skin_keys.h"
#include "panel/window/window_host.h"

namespace tonedeck {

// The tags the window gives its buttons, by what they do.
namespace tags {
inline constexpr int kClose = 0;
inline constexpr int kMinimize = 1;
inline constexpr int kSave = 2;
inline constexpr int kLoad = 3;
inline constexpr int kAbout = 4;
inline constexpr int kEqReset = 5;
inline constexpr int k3DReset = 6;
inline constexpr int kEqEnable = 7;
inline constexpr int k3DEnable = 8;
inline constexpr int kPreset1 = 9;
inline constexpr int kPreset4 = 12;
inline constexpr int kFbm = 13;
inline constexpr int kAlphaLink = 14;
inline constexpr int kBetaLink = 15;
inline constexpr int kEffectNone = 16;
inline constexpr int kEffectStoneGallery = 20;
inline constexpr int kMicBoost = 21;
inline constexpr int kMicMute = 22;
inline constexpr int kPageEq = 23;
inline constexpr int kPageVirtual = 27;
inline constexpr int kSync = 28;
inline constexpr int kVirtualEnable = 47;
inline constexpr int kVirtualReset = 48;
inline constexpr int kRotateClockwise = 49;
inline constexpr int kRotateCounterclockwise = 50;
inline constexpr int kLed = 51;
// The 3D page's own 3D switch: the same state and press as `k3DEnable`, its own pictures.
inline constexpr int k3DEnableOn3DPage = 52;
// Sliders and the bars beside them.
inline constexpr int kEqKnobFirst = 29;  // five bands
inline constexpr int k3DKnobFirst = 34;  // four knobs
inline constexpr int kMicKnob = 38;
inline constexpr int kSpeakerFirst = 39;  // eight speakers
inline constexpr int kSpeakerLast = 46;
inline constexpr int kEqBarFirst = 129;  // five bands
inline constexpr int kMicBar = 138;
}  // namespace tags

enum class ButtonKind { Push, Switch, Radio, Cycle, PageTab, SyncToggle };

struct ButtonTag {
    int tag;
    ButtonKind kind;
    std::u16string_view section;       // skin section of the pictures
    std::u16string_view upKey;         // normal picture
    std::u16string_view downKey;       // pressed or selected picture
    std::u16string_view labelKey;      // language entry whose colours the label takes; may be empty
    StateFlag flag = StateFlag::None;  // what a switch shows and flips
    int index = 0;  // preset 1-4, room effect 1-5, page 0-4, link control 0 (alpha) or 1 (beta)
    bool lockedWithoutDevice = false;  // a press only warns while no device is present
};

// nullptr for tags that are no button (sliders, bars, speakers, untagged controls).
const ButtonTag* ButtonForTag(int tag);

// Tags a press does nothing for but warn while no device is present.
bool LockedWithoutDevice(int tag);

// Whether a switch state is on; false for flags that are no switch.
bool FlagOn(StateFlag flag, const PanelState& state);

// The sync switch acts only with the device and on the equalizer and 3D pages; elsewhere it
// shows unavailable and the keyboard passes it by.
bool SyncCanAct(int page, bool devicePresent);

// The buttons that show what `tag` shows: every switch of its state, or `tag` alone.
std::vector<int> TagsShowingAlike(int tag);

}  // namespace tonedeck
