#pragma once
// The keys of SkinSetting.ini in reading order, and which control each picture goes to.

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace tonedeck {

enum class SkinKeyKind {
    Image,
    BackNotebook,  // left, top, width, height of BackNotebook
    PanelSize,     // width, height of a page panel
    EqSlider,      // EqSliderTop, SliderRange
    MicSlider,     // MicSliderTop, SliderRange
    MicProgressLength,
    VirtualCenter,  // SpeakerCenterX, SpeakerCenterY, SpeakerRadius
};

struct SkinKey {
    std::u16string_view section;
    std::u16string_view key;
    SkinKeyKind kind;
    std::u16string_view control;  // layout keys that size a control; empty otherwise
};

inline constexpr std::size_t kSkinImageSlots = 130;

// Every key, section by section, in the order LoadSkinSettings reads them.
const std::vector<SkinKey>& SkinKeys();
// The fixed slot of an image key (0 to 127); nullopt for other names.
std::optional<std::size_t> SkinImageSlot(std::u16string_view section, std::u16string_view key);

// What picks between the pictures of one control.
enum class PictureRule {
    Always,         // the first key
    ShowsState,     // the key `StateOf` picks for the control's tag
    EffectPicture,  // key CurrentEffect - 1 for effects 1 to 5; left alone otherwise
    EmptyBar,       // first key with its width forced to 0
};

struct SkinPicture {
    std::u16string_view control;
    std::u16string_view section;
    std::vector<std::u16string_view> keys;
    PictureRule rule = PictureRule::Always;
};

// Every picture of the main window in the order ApplySkin applies them.
const std::vector<SkinPicture>& SkinPictures();
// The entry of one control; throws std::logic_error for a control without one.
const SkinPicture& SkinPictureOf(std::u16string_view control);

}  // namespace tonedeck
