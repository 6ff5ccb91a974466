// Reading a sound profile into the settings and sending it: presets, 3D, room effect, speakers,
// LED. A value that is not what its key needs keeps the setting as it was and is reported; the
// other keys are still read.

#include "common/profile_io.h"
#include "panel/settings/profile_format.h"
#include "panel/settings/room_effect.h"
#include "panel/settings/settings_controller.h"
#include "panel/window/value_rules.h"

namespace tonedeck {

// One key of the file being read, with the problems met so far.
class ProfileReader {
  public:
    ProfileReader(const ProfileDocument& document, std::vector<ProfileValueProblem>& problems)
        : document_(document), problems_(problems) {}

    // The value cut as the private-profile buffer cuts it; nullopt for a key the file lacks.
    std::optional<std::u16string> Raw(const char16_t* section, std::u16string_view key) const {
        auto value = document_.Value(section, key);
        if (value && value->size() >= kProfileBufferChars) value->resize(kProfileBufferChars - 1);
        return value;
    }

    // `parse(value)`, or `fallback` when the key is missing or its value does not parse.
    template <typename T, typename Parse>
    T Read(const char16_t* section, std::u16string_view key, T fallback, Parse parse) {
        const auto value = Raw(section, key);
        if (!value) return fallback;
        try {
            return parse(*value);
        } catch (const InvalidIntegerError&) {
            problems_.push_back({section, std::u16string(key), *value});
            return fallback;
        }
    }

  private:
    const ProfileDocument& document_;
    std::vector<ProfileValueProblem>& problems_;
};

void SettingsController::ReadProfile(const ProfileDocument& document,
                                     std::vector<ProfileValueProblem>& problems) {
    ProfileReader reader(document, problems);
    if (!settings_.devicePresent) StoreSyncToDevice(false);
    device_.ApplyDspEnable(settings_.eqEnable);
    device_.Apply3DEnable(settings_.d3Enable);
    ReadPresetLines(reader);
    device_.ApplyDspEnable(settings_.eqEnable);
    Read3DValues(reader);
    ReadEffect(reader);
    ReadSpeakers(reader);
    ReadLed(reader);
}

void SettingsController::ReadPresetLines(ProfileReader& reader) {
    const int current = settings_.currentPreset;
    auto loadAndShow = [&](int preset) {
        LoadPresetToDevice(preset);
        ports_.view.ShowPreset(preset);
        device_.ApplyEqBypass(settings_.eqEnable);
    };
    for (int preset = 1; preset <= kPresetCount; ++preset) {
        // The whole line is converted before any of it is used, so a bad line leaves its
        // preset as it was.
        const auto line = reader.Read<std::optional<PresetLine>>(
            kProfileEqSection, PresetKey(preset), std::nullopt,
            [](std::u16string_view value) { return ParsePresetLine(value); });
        if (line) {
            settings_.eqBlock.bands = line->codes;
            StorePreset(settings_, preset);
            settings_.eqEnable = line->eqEnable;
        }
        loadAndShow(preset);
        loadAndShow(current);
    }
}

void SettingsController::Read3DValues(ProfileReader& reader) {
    D3Block& d3 = settings_.d3;
    auto value = [&](const char16_t* key, uint8_t fallback) {
        return reader.Read<uint8_t>(kProfile3DSection, key, fallback, [](std::u16string_view v) {
            return static_cast<uint8_t>(ParseProfileNumber(v) & 0xFF);
        });
    };
    auto flag = [&](const char16_t* key, bool fallback) {
        return reader.Read<bool>(kProfile3DSection, key, fallback, ParseProfileSwitch);
    };
    d3.leftAlpha = value(u"LeftAlpha", d3.leftAlpha);
    d3.leftBeta = value(u"LeftBeta", d3.leftBeta);
    d3.rightAlpha = value(u"RightAlpha", d3.rightAlpha);
    d3.rightBeta = value(u"RightBeta", d3.rightBeta);
    d3.fbm = flag(u"FBM", d3.fbm);
    settings_.d3Enable = flag(u"3DEN", settings_.d3Enable);
    device_.Apply3DFlag(settings_.d3Enable);
    if (!settings_.eqEnable) device_.ApplyDspEnable(settings_.d3Enable);
    device_.Apply3DEnable(settings_.d3Enable);
    ports_.view.Show3DValues();
}

void SettingsController::ReadEffect(ProfileReader& reader) {
    const int effect = reader.Read<int>(kProfileEffectSection, kProfileEffectKey,
                                        settings_.currentEffect, ParseProfileNumber);
    // The driver knows five effects; anything else from a file means none.
    settings_.currentEffect = ValidEffect(effect) ? effect : kEffectNone;
    ports_.view.ShowEffect();
    ports_.driver.SendRoomEffect(DriverEffectNumber(settings_.currentEffect));
}

void SettingsController::ReadSpeakers(ProfileReader& reader) {
    settings_.virtualEnable = reader.Read<bool>(kProfileVirtualSection, kProfileVirtualEnableKey,
                                                settings_.virtualEnable, ParseProfileSwitch);
    for (std::size_t speaker = 0; speaker < kSpeakerCount; ++speaker) {
        settings_.speakerPlaces[speaker] =
            reader.Read<SpeakerPoint>(kProfileVirtualSection, kSpeakerKeys[speaker],
                                      settings_.speakerPlaces[speaker], ParseSpeakerPlace);
        ports_.view.ShowSpeakers();
    }
    const SpeakerMapValues map = RecomputeSpeakerMap();
    ports_.view.ShowSpeakers();
    ports_.driver.SendSpeakerMap(settings_.virtualEnable ? 1 : 0, map);
}

void SettingsController::ReadLed(ProfileReader& reader) {
    const auto value = reader.Raw(kProfileLedSection, kProfileLedKey);
    if (!value || value->empty()) return;
    settings_.ledOn =
        reader.Read<bool>(kProfileLedSection, kProfileLedKey, settings_.ledOn, ParseProfileSwitch);
    ports_.view.ShowLed();
    device_.ApplyLed(settings_.ledOn);
}

}  // namespace tonedeck
