// A sound profile into the settings: as a load, which sends every part of it in turn (presets, 3D,
// room effect, speakers, LED), or taken quietly into the settings and the window while the device
// is about to receive them another way. A value that is not what its key needs keeps the setting
// as it was and is reported; the other keys are still read.

#include "panel/settings/profile_values.h"
#include "panel/settings/room_effect.h"
#include "panel/settings/settings_controller.h"

namespace tonedeck {

void SettingsController::ReadProfile(const ProfileDocument& document,
                                     std::vector<ProfileValueProblem>& problems) {
    const ProfileValues values = ReadProfileValues(document, problems);
    if (!settings_.devicePresent) StoreSyncToDevice(false);
    device_.ApplyDspEnable(settings_.eqEnable);
    device_.Apply3DEnable(settings_.d3Enable);
    SendPresetLines(values);
    device_.ApplyDspEnable(settings_.eqEnable);
    Send3DValues(values);
    SendEffect(values);
    SendSpeakers(values);
    SendLed(values);
}

void SettingsController::TakeProfile(const ProfileDocument& document,
                                     std::vector<ProfileValueProblem>& problems) {
    const ProfileValues values = ReadProfileValues(document, problems);
    // The block passes through each preset as a load's would, so the records end up the same.
    auto loadAndShow = [&](int preset) {
        LoadPreset(settings_, preset);
        ports_.view.ShowPreset(preset);
        settings_.eqBlock.bypass = !settings_.eqEnable;
    };
    for (int preset = 1; preset <= kPresetCount; ++preset) {
        StorePresetLine(values, preset);
        loadAndShow(preset);
    }
    loadAndShow(settings_.currentPreset);
    Store3DValues(values);
    settings_.eqBlock.d3Flag = settings_.d3Enable;
    ports_.view.Show3DValues();
    StoreEffect(values);
    ports_.view.ShowEffect();
    StoreSpeakers(values);
    RecomputeSpeakerMap();
    ports_.view.ShowSpeakers();
    if (values.ledOn) {
        settings_.ledOn = *values.ledOn;
        ports_.view.ShowLed();
    }
}

void SettingsController::StorePresetLine(const ProfileValues& values, int preset) {
    const auto& line = values.presets[static_cast<std::size_t>(preset - 1)];
    if (!line) return;
    settings_.eqBlock.bands = line->codes;
    StorePreset(settings_, preset);
    settings_.eqEnable = line->eqEnable;
}

void SettingsController::Store3DValues(const ProfileValues& values) {
    D3Block& d3 = settings_.d3;
    d3.leftAlpha = values.leftAlpha.value_or(d3.leftAlpha);
    d3.leftBeta = values.leftBeta.value_or(d3.leftBeta);
    d3.rightAlpha = values.rightAlpha.value_or(d3.rightAlpha);
    d3.rightBeta = values.rightBeta.value_or(d3.rightBeta);
    d3.fbm = values.fbm.value_or(d3.fbm);
    settings_.d3Enable = values.d3Enable.value_or(settings_.d3Enable);
}

void SettingsController::StoreEffect(const ProfileValues& values) {
    const int effect = values.effect.value_or(settings_.currentEffect);
    // The driver knows five effects; anything else from a file means none.
    settings_.currentEffect = ValidEffect(effect) ? effect : kEffectNone;
}

void SettingsController::StoreSpeakers(const ProfileValues& values) {
    settings_.virtualEnable = values.virtualEnable.value_or(settings_.virtualEnable);
    for (std::size_t speaker = 0; speaker < kSpeakerCount; ++speaker) {
        settings_.speakerPlaces[speaker] =
            values.speakers[speaker].value_or(settings_.speakerPlaces[speaker]);
    }
}

void SettingsController::SendPresetLines(const ProfileValues& values) {
    const int current = settings_.currentPreset;
    auto loadAndShow = [&](int preset) {
        LoadPresetToDevice(preset);
        ports_.view.ShowPreset(preset);
        device_.ApplyEqBypass(settings_.eqEnable);
    };
    for (int preset = 1; preset <= kPresetCount; ++preset) {
        StorePresetLine(values, preset);
        loadAndShow(preset);
        loadAndShow(current);
    }
}

void SettingsController::Send3DValues(const ProfileValues& values) {
    Store3DValues(values);
    device_.Apply3DFlag(settings_.d3Enable);
    if (!settings_.eqEnable) device_.ApplyDspEnable(settings_.d3Enable);
    device_.Apply3DEnable(settings_.d3Enable);
    ports_.view.Show3DValues();
}

void SettingsController::SendEffect(const ProfileValues& values) {
    StoreEffect(values);
    ports_.view.ShowEffect();
    ports_.driver.SendRoomEffect(DriverEffectNumber(settings_.currentEffect));
}

void SettingsController::SendSpeakers(const ProfileValues& values) {
    StoreSpeakers(values);
    const SpeakerMapValues map = RecomputeSpeakerMap();
    ports_.view.ShowSpeakers();
    ports_.driver.SendSpeakerMap(settings_.virtualEnable ? 1 : 0, map);
}

void SettingsController::SendLed(const ProfileValues& values) {
    if (!values.ledOn) return;
    settings_.ledOn = *values.ledOn;
    ports_.view.ShowLed();
    device_.ApplyLed(settings_.ledOn);
}

}  // namespace tonedeck
