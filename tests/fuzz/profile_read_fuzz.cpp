// SettingsController::ReadProfile on any sound-profile file (any byte-order mark), with the device
// plugged in so the loaded state goes out as reports and driver requests. Whatever loaded is
// saved and loaded again: the second load meets no problem and lands on the same settings.

#include "common/text.h"
#include "fuzz_check.h"
#include "panel/settings/profile_format.h"
#include "tests/unit/settings_rig.h"

using namespace tonedeck;

namespace {

// What a profile carries: of the presets, their bands (the switches in a stored record follow
// the global EqEnable and D3Enable whenever it is loaded).
bool SameProfileState(const SoundSettings& a, const SoundSettings& b) {
    for (int preset = 1; preset <= kPresetCount; ++preset) {
        if (a.presets.Load(preset).bands != b.presets.Load(preset).bands) return false;
    }
    return a.eqEnable == b.eqEnable && a.d3 == b.d3 && a.d3Enable == b.d3Enable &&
           a.currentEffect == b.currentEffect && a.virtualEnable == b.virtualEnable &&
           a.speakerPlaces == b.speakerPlaces && a.ledOn == b.ledOn;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    test::SettingsRig rig;
    rig.sound = rig.world.AddSoundDevice();
    rig.Start();

    std::vector<ProfileValueProblem> problems;
    rig.controller.ReadProfile(ProfileDocument(fuzz::Bytes(data, size), ProfileMarks::All),
                               problems);
    for (const ProfileValueProblem& problem : problems) FUZZ_CHECK(!problem.key.empty());
    const SoundSettings loaded = rig.settings;
    std::vector<ProfileValueProblem> again;
    rig.controller.ReadProfile(ProfileDocument(rig.controller.ProfileForSaving().Bytes()), again);
    FUZZ_CHECK(again.empty());
    FUZZ_CHECK(SameProfileState(loaded, rig.settings));
    return 0;
}
