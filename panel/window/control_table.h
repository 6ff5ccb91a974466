#pragma once
// Every tagged control of the main window: what it is, on which page, its pictures and texts,
// the state it shows and whether it waits for the device. The window's pictures and presses, the
// tray menu, the keyboard order and the screen reader all read this table, and ask `StateOf`
// what a control shows, so none of them can tell a different story.

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "panel/window/settings_page.h"
#include "panel/window/window_host.h"

namespace tonedeck {

// The tags the window gives its controls, by what they do.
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
inline constexpr int kPreset2 = 10;
inline constexpr int kPreset3 = 11;
inline constexpr int kPreset4 = 12;
inline constexpr int kFbm = 13;
inline constexpr int kAlphaLink = 14;
inline constexpr int kBetaLink = 15;
inline constexpr int kEffectNone = 16;
inline constexpr int kEffectTheater = 17;
inline constexpr int kEffectBathroom = 18;
inline constexpr int kEffectLivingroom = 19;
inline constexpr int kEffectStoneGallery = 20;
inline constexpr int kMicBoost = 21;
inline constexpr int kMicMute = 22;
inline constexpr int kPageEq = 23;
inline constexpr int kPage3D = 24;
inline constexpr int kPageEffect = 25;
inline constexpr int kPageMic = 26;
inline constexpr int kPageVirtual = 27;
inline constexpr int kSync = 28;
inline constexpr int kEq60Hz = 29;
inline constexpr int kEq300Hz = 30;
inline constexpr int kEq1200Hz = 31;
inline constexpr int kEq3600Hz = 32;
inline constexpr int kEq12000Hz = 33;
inline constexpr int k3DLeftBeta = 34;
inline constexpr int k3DLeftAlpha = 35;
inline constexpr int k3DRightBeta = 36;
inline constexpr int k3DRightAlpha = 37;
inline constexpr int kMicKnob = 38;
inline constexpr int kSpeakerL = 39;
inline constexpr int kSpeakerR = 40;
inline constexpr int kSpeakerC = 41;
inline constexpr int kSpeakerSub = 42;
inline constexpr int kSpeakerLS = 43;
inline constexpr int kSpeakerRS = 44;
inline constexpr int kSpeakerLB = 45;
inline constexpr int kSpeakerRB = 46;
inline constexpr int kVirtualEnable = 47;
inline constexpr int kVirtualReset = 48;
inline constexpr int kRotateClockwise = 49;
inline constexpr int kRotateCounterclockwise = 50;
inline constexpr int kLed = 51;
// The 3D page's own 3D switch: the same state and press as `k3DEnable`, its own pictures.
inline constexpr int k3DEnableOn3DPage = 52;
inline constexpr int kListen = 53;
inline constexpr int kEq60HzBar = 129;
inline constexpr int kEq300HzBar = 130;
inline constexpr int kEq1200HzBar = 131;
inline constexpr int kEq3600HzBar = 132;
inline constexpr int kEq12000HzBar = 133;
inline constexpr int kMicBar = 138;
}  // namespace tags

enum class TagKind { Push, Switch, Radio, Cycle, PageTab, SyncToggle, Knob, Bar, Speaker };

// Pressed, rather than dragged.
bool IsButton(TagKind kind);

// A 3D link button's next mode, 0 to 2; -1 (never pressed) and 2 both lead to 0.
int NextLinkMode(int mode);

// Controls that come as a numbered set; `index` is the number within it.
enum class ControlGroup { None, Preset, Effect, Page, EqBand, Sound3D, MicGain, Speaker, Link };

// What a press does while no device is present.
enum class WithoutDevice {
    Acts,
    Warns,
    DoesNothing,  // the press shows, but what it would open waits for the device
};

// The setting a switch shows and flips, or a link button's mode.
enum class StateFlag {
    None,
    LedOn,
    EqEnable,
    D3Enable,
    Fbm,
    MicBoost,
    MicMute,
    Listen,
    VirtualEnable,
    RotateClockwise,
    RotateCounterclockwise,
    AlphaLinkMode,
    BetaLinkMode,
};

struct TaggedControl {
    int tag = 0;
    TagKind kind = TagKind::Push;
    std::optional<SettingsPage> page;  // none: on the window itself, outside the notebook
    ControlGroup group = ControlGroup::None;
    // Preset 1-4, effect 1-5, page 0-4, band 0-4, `D3Knob`, speaker 0-7, link 0 (alpha) or 1.
    int index = 0;
    StateFlag flag = StateFlag::None;
    std::u16string_view section;  // skin section of the pictures
    // Up and down; a link button's pictures by mode.
    std::array<std::u16string_view, 3> pictures{};
    std::u16string_view labelKey;   // language entry whose colours the label takes
    std::u16string_view nameKey;    // a screen reader's name where only a picture shows
    std::u16string_view nameLabel;  // or the label whose caption names it
    std::u16string_view track;      // a knob's bar, which stays put while the knob moves
    WithoutDevice withoutDevice = WithoutDevice::Acts;
};

// Buttons first in tag order, then knobs, bars and speakers.
const std::vector<TaggedControl>& ControlTable();

// nullptr for tags the table does not know (untagged controls).
const TaggedControl* ControlForTag(int tag);
// The control numbered `index` within `group` of that kind; throws std::logic_error if none.
const TaggedControl& ControlIn(ControlGroup group, int index, TagKind kind);

// What a control shows for these settings.
struct ControlState {
    bool available = true;    // a press acts, instead of only warning or doing nothing
    bool on = false;          // switched on, chosen, or the page that shows
    std::size_t picture = 0;  // which of its pictures shows
    // A switch's 0 or 1, a link button's mode (-1 until first chosen), a radio's current choice.
    int value = 0;
};

ControlState StateOf(const TaggedControl& control, const PanelState& state, SettingsPage page);

// The page a page tab opens.
SettingsPage OpensPage(const TaggedControl& tab);

// The buttons that show what `tag` shows: every switch of its state, or `tag` alone.
std::vector<int> TagsShowingAlike(int tag);

}  // namespace tonedeck
