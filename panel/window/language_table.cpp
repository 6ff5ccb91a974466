/*
 * Lists the label keys of language files and loads their styles into a fixed table. Each key is
 * paired with its section, a second name and, where the label goes with a tagged control, that
 * tag. Its position in the list is its slot in `table.entries`. `LoadLanguageTable` resets the
 * table and reads the GlobalFont values and every listed key. `LoadSkinLabelStyles` then lays
 * style numbers from the skin's settings file over a few of those slots, leaving their captions
 * alone.
 */
#include "panel/window/language_table.h"

#include <stdexcept>

#include "common/label_value.h"
#include "common/profile_io.h"
#include "common/text.h"
#include "panel/window/control_table.h"
#include "panel/window/value_rules.h"

namespace tonedeck {

namespace {

// The order fixes each key's slot: adding, removing or reordering entries moves slots and must
// keep `kLabelKeyCount` in step. Keys are matched exactly as spelled. Two entries share the second
// name "DeviceActiveLabel", and the last entry has an empty one.
std::vector<LabelKey> BuildLabelKeys() {
    return {
        {u"Main", u"LabelMenu1", u"Menu1Label", std::nullopt},
        {u"Main", u"LabelMenu2", u"Menu2Label", std::nullopt},
        {u"Main", u"LabelMenu3", u"Menu3Label", std::nullopt},
        {u"Main", u"LabelPageEQ", u"PageEQLabel", tags::kPageEq},
        {u"Main", u"LabelPage3D", u"Page3DLabel", tags::kPage3D},
        {u"Main", u"LabelPageEffect", u"PageEffectLabel", tags::kPageEffect},
        {u"Main", u"LabelPageMic", u"PageMicLabel", tags::kPageMic},
        {u"Main", u"LabelPageVirtual7ch1", u"PageVirtual7p1Label", tags::kPageVirtual},
        {u"Main", u"LabelActive", u"DeviceActiveLabel", std::nullopt},
        {u"Main", u"LabelUnactive", u"DeviceActiveLabel", std::nullopt},
        {u"Main", u"LabelSync", u"SyncLabel", std::nullopt},
        {u"Main", u"LabelSetting", u"SettingLabel", std::nullopt},
        {u"Main", u"LabelSX", u"SXLabel", std::nullopt},
        {u"Main", u"LabelFeatures", u"FeaturesLabel", std::nullopt},
        {u"Main", u"LabelCompanyName", u"CompanyNameLabel", std::nullopt},
        {u"EQ", u"LabelEQEnable", u"EQEQENLabel", tags::kEqEnable},
        {u"EQ", u"LableEQ3DEnable", u"EQ3DENLabel", tags::k3DEnable},
        {u"EQ", u"LabelEQReset", u"EQResetLabel", std::nullopt},
        {u"EQ", u"LabelEQS1", u"EQS1Label", tags::kPreset1},
        {u"EQ", u"LabelEQS2", u"EQS2Label", tags::kPreset2},
        {u"EQ", u"LabelEQS3", u"EQS3Label", tags::kPreset3},
        {u"EQ", u"LabelEQS4", u"EQS4Label", tags::kPreset4},
        {u"EQ", u"LabelEQ60Hz", u"EQ60HzLabel", std::nullopt},
        {u"EQ", u"LabelEQ300Hz", u"EQ300HzLabel", std::nullopt},
        {u"EQ", u"LabelEQ1200Hz", u"EQ1200HzLabel", std::nullopt},
        {u"EQ", u"LabelEQ3600Hz", u"EQ3600HzLabel", std::nullopt},
        {u"EQ", u"LabelEQ12000Hz", u"EQ12000HzLabel", std::nullopt},
        {u"3D", u"Label3DEnable", u"D33DENLabel", tags::k3DEnableOn3DPage},
        {u"3D", u"Label3DFBM", u"D3FBMLabel", tags::kFbm},
        {u"3D", u"Label3DReset", u"D3ResetLabel", std::nullopt},
        {u"3D", u"Label3DLeftChannel", u"D3LChannelLabel", std::nullopt},
        {u"3D", u"Label3DRightChannel", u"D3RChannelLabel", std::nullopt},
        {u"3D", u"Label3DConnection", u"D3ConnectLabel", std::nullopt},
        {u"Effect", u"LabelEffectNothing", u"EffectNonLabel", tags::kEffectNone},
        {u"Effect", u"LabelEffectTheater", u"EffectTheaterLabel", tags::kEffectTheater},
        {u"Effect", u"LabelEffectBathroom", u"EffectBathroomLabel", tags::kEffectBathroom},
        {u"Effect", u"LabelEffectLivingroom", u"EffectLivingroomLabel", tags::kEffectLivingroom},
        {u"Effect", u"LabelEffectStoneGallery", u"EffectStoneGalleryLabel",
         tags::kEffectStoneGallery},
        {u"Mic", u"LabelMicBoost", u"MicBoostLabel", tags::kMicBoost},
        {u"Mic", u"LabelMicMute", u"MicMuteLabel", tags::kMicMute},
        {u"Mic", u"LabelListen", u"ListenLabel", tags::kListen},
        {u"Mic", u"LabelMicGain", u"MicGainLabel", std::nullopt},
        {u"Mic", u"LabelMicValue", u"MicValueLabel", std::nullopt},
        {u"Virtual7ch1", u"Label7ch1Enable", u"VirtualENLabel", tags::kVirtualEnable},
        {u"Virtual7ch1", u"LabelVirtualClockwise", u"VirtualClockwiseLabel",
         tags::kRotateClockwise},
        {u"Virtual7ch1", u"LabelVirtualCounterclockwise", u"VirtualCounterclockwiseLabel",
         tags::kRotateCounterclockwise},
        {u"Virtual7ch1", u"Label7ch1Reset", u"VirtualResetLabel", std::nullopt},
        {u"About", u"LabelAbout", u"AboutLabel", std::nullopt},
        {u"Main", u"LabelWarning", u"", std::nullopt},
    };
}

// Field 1 of a GlobalFont key; -1 when the value or its first field is empty.
int32_t GlobalNumber(const std::u16string& value) {
    // An empty value gives -1, which `ApplyLabelStyle` reads as no global colour or size.
    auto fields = SplitFields(value);
    return FieldGiven(fields, 0) ? ParseInteger(fields[0]) : -1;
}

}  // namespace

const std::vector<LabelKey>& LabelKeys() {
    // Built once, on first call. The size check runs on every call and throws `std::logic_error`
    // on a mismatch.
    static const std::vector<LabelKey> keys = BuildLabelKeys();
    // The language table holds one entry per key in an array of this size.
    if (keys.size() != kLabelKeyCount) throw std::logic_error("label keys and their count differ");
    return keys;
}

// A linear search where the first match wins. An unknown key throws `std::logic_error` naming the
// key in UTF-8.
std::size_t LabelSlot(std::u16string_view key) {
    const auto& keys = LabelKeys();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i].key == key) return i;
    }
    throw std::logic_error("not a label key: " + U16ToUtf8(key));
}

// The subset of keys whose styles a skin's settings file may override.
const std::vector<std::u16string_view>& SkinLabelKeys() {
    static const std::vector<std::u16string_view> keys = {
        u"LabelMenu1",    u"LabelMenu2",   u"LabelMenu3", u"LabelActive",
        u"LabelUnactive", u"LabelSetting", u"LabelSX"};
    return keys;
}

// A bad number throws `InvalidIntegerError` before anything is written, so the entry is left as it
// was. The caption is cut to `kCaptionChars` and the font name to `kFontNameChars`. Only fields
// present in the value overwrite; absent ones keep their earlier value and given flag.
void ParseLabelValue(const std::u16string& value, LabelStyleEntry& entry, bool withCaption) {
    const LabelFields label = ParseLabelFields(value);
    if (label.badNumber) throw InvalidIntegerError(*label.badNumber);
    if (withCaption) entry.caption = label.caption.substr(0, kCaptionChars);
    if (label.fontName) {
        entry.fontName = label.fontName->substr(0, kFontNameChars);
        entry.fontNameGiven = true;
    }
    // Pairs each parsed optional with the entry's field and given flag, so that one loop copies
    // them all.
    const std::pair<const std::optional<int32_t>&, std::pair<int32_t*, bool*>> numbers[] = {
        {label.upColor, {&entry.upColor, &entry.upColorGiven}},
        {label.downColor, {&entry.downColor, &entry.downColorGiven}},
        {label.fontSize, {&entry.fontSize, &entry.fontSizeGiven}},
        {label.left, {&entry.left, &entry.leftGiven}},
        {label.top, {&entry.top, &entry.topGiven}},
        {label.width, {&entry.width, &entry.widthGiven}},
        {label.height, {&entry.height, &entry.heightGiven}}};
    for (const auto& [given, into] : numbers) {
        if (!given) continue;
        *into.first = *given;
        *into.second = true;
    }
}

void LoadLanguageTable(ProfileStore& profiles, const std::u16string& languageFile,
                       LanguageTable& table) {
    // The slots and, below, the global style are reset first, so nothing from a previously loaded
    // language survives.
    table.entries.fill(LabelStyleEntry{});
    auto read = [&](std::u16string_view section, std::u16string_view key) {
        std::u16string value;
        ReadProfileStringToBuffer(profiles, languageFile, std::u16string(section),
                                  std::u16string(key), value);
        return value;
    };
    table.global = GlobalLabelStyle{};
    table.global.upColor = GlobalNumber(read(u"GlobalFont", u"ColorUp"));
    table.global.downColor = GlobalNumber(read(u"GlobalFont", u"ColorDown"));
    // The global font name is cut to the same length as entry font names; an empty name means no
    // global font.
    table.global.fontName = read(u"GlobalFont", u"Font").substr(0, kFontNameChars);
    table.global.fontSize = GlobalNumber(read(u"GlobalFont", u"FontSize"));
    const auto& keys = LabelKeys();
    // Slot i receives key i, matching `LabelSlot`. An `InvalidIntegerError` stops the load midway,
    // leaving earlier slots filled and later ones reset.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        ParseLabelValue(read(keys[i].section, keys[i].key), table.entries[i], true);
    }
}

void LoadSkinLabelStyles(ProfileStore& profiles, const std::u16string& skinSettingsFile,
                         LanguageTable& table) {
    // Reads the section "MainLable" as spelled. With captions off, the language's captions stay
    // while style fields given by the skin replace the language's. This must run after
    // `LoadLanguageTable`, which resets every entry.
    for (auto key : SkinLabelKeys()) {
        std::u16string value;
        ReadProfileStringToBuffer(profiles, skinSettingsFile, u"MainLable", std::u16string(key),
                                  value);
        ParseLabelValue(value, table.Entry(key), false);
    }
}

}  // namespace tonedeck
