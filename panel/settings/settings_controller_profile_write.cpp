// Writing a sound profile: every preset in turn, then the 3D values, the room effect, the
// speakers and the LED, each key in the order a new file receives it.

#include "common/profile_io.h"
#include "panel/settings/profile_format.h"
#include "panel/settings/settings_controller.h"
#include "panel/settings/sound_settings.h"
#include "panel/window/window_errors.h"

namespace tonedeck {

ProfileDocument ProfileDocumentOf(const SoundSettings& settings) {
    ProfileDocument document;
    for (int preset = 1; preset <= kPresetCount; ++preset) {
        document.Set(kProfileEqSection, PresetKey(preset),
                     FormatPresetLine(settings.presets.Load(preset), settings.eqEnable));
    }
    const D3Block& d3 = settings.d3;
    document.Set(kProfile3DSection, u"LeftAlpha", FormatNumber(d3.leftAlpha));
    document.Set(kProfile3DSection, u"LeftBeta", FormatNumber(d3.leftBeta));
    document.Set(kProfile3DSection, u"RightAlpha", FormatNumber(d3.rightAlpha));
    document.Set(kProfile3DSection, u"RightBeta", FormatNumber(d3.rightBeta));
    document.Set(kProfile3DSection, u"FBM", FormatNumber(d3.fbm ? 1 : 0));
    document.Set(kProfile3DSection, u"3DEN", FormatNumber(settings.d3Enable ? 1 : 0));
    document.Set(kProfileEffectSection, kProfileEffectKey, FormatNumber(settings.currentEffect));
    for (SpeakerIndex speaker : kSpeakerWriteOrder) {
        document.Set(kProfileVirtualSection, kSpeakerKeys[speaker],
                     FormatSpeakerPlace(settings.speakerPlaces[speaker]));
    }
    document.Set(kProfileVirtualSection, kProfileVirtualEnableKey,
                 FormatNumber(settings.virtualEnable ? 1 : 0));
    document.Set(kProfileLedSection, kProfileLedKey, FormatNumber(settings.ledOn ? 1 : 0));
    return document;
}

namespace {

// Each key a profile has, by section, as a new file receives them.
template <typename Visit>
void ForEachProfileKey(Visit visit) {
    const ProfileDocument every = ProfileDocumentOf(SoundSettings{});
    const std::u16string& text = every.Text().text;
    std::u16string section;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find(u"\r\n", start);
        const std::u16string line = text.substr(start, end - start);
        start = end + 2;
        if (line.front() == u'[') {
            section = line.substr(1, line.size() - 2);
        } else if (visit(section, line.substr(0, line.find(u'=')))) {
            return;
        }
    }
}

void CheckProfileValue(std::u16string_view section, std::u16string_view key,
                       std::u16string_view value) {
    if (section == kProfileEqSection) {
        ParsePresetLine(value);
    } else if (section == kProfileVirtualSection && key != kProfileVirtualEnableKey) {
        ParseSpeakerPlace(value);
    } else if (section != kProfileLedSection || !value.empty()) {
        // An empty LED value leaves the LED alone.
        ParseProfileNumber(value);
    }
}

}  // namespace

bool HoldsAnyProfileKey(const ProfileDocument& document) {
    // The keys a profile has are the keys a new one is written with.
    bool found = false;
    ForEachProfileKey([&](const std::u16string& section, const std::u16string& key) {
        found = document.Value(section, key).has_value();
        return found;
    });
    return found;
}

std::vector<ProfileValueProblem> ProfileValueProblems(const ProfileDocument& document) {
    std::vector<ProfileValueProblem> problems;
    ForEachProfileKey([&](const std::u16string& section, const std::u16string& key) {
        auto value = document.Value(section, key);
        if (!value) return false;
        if (value->size() >= kProfileBufferChars) value->resize(kProfileBufferChars - 1);
        try {
            CheckProfileValue(section, key, *value);
        } catch (const InvalidIntegerError&) {
            problems.push_back({section, key, *value});
        }
        return false;
    });
    return problems;
}

ProfileDocument SettingsController::ShippedDefaults() const {
    SoundSettings shipped;
    shipped.speakerPlaces = ResetSpeakerLayout(ports_.view.SpeakerFieldLayout());
    return ProfileDocumentOf(shipped);
}

ProfileDocument SettingsController::ProfileForSaving() {
    // Each preset passes through the live block on its way out, as it always has: the device
    // sees the idle report of every one.
    settings_.savingProfile = true;
    for (int preset = 1; preset <= kPresetCount; ++preset) LoadPresetToDevice(preset);
    LoadPresetToDevice(settings_.currentPreset);
    settings_.savingProfile = false;
    // The stored record may predate the last switch of EQ-EN or 3D-EN; the live block must
    // carry the switches as they are, or the next block write would undo them on the device.
    settings_.eqBlock.bypass = !settings_.eqEnable;
    settings_.eqBlock.d3Flag = settings_.d3Enable;
    return ProfileDocumentOf(settings_);
}

}  // namespace tonedeck
