// At exit the device and the driver go back to their neutral state; the user's settings were
// saved first and come back at the next start.

#include <exception>
#include <functional>
#include <initializer_list>

#include "panel/settings/register_map.h"
#include "panel/settings/settings_controller.h"

namespace tonedeck {

namespace {

// The program ends after this whatever happens: a step that fails (a picture the window cannot
// show, a file that cannot be written) must not keep the later ones from the device. The first
// failure is passed on once every step has had its turn.
void RunEveryStep(std::initializer_list<std::function<void()>> steps) {
    std::exception_ptr firstFailure;
    for (const auto& step : steps) {
        try {
            step();
        } catch (...) {
            if (!firstFailure) firstFailure = std::current_exception();
        }
    }
    if (firstFailure) std::rethrow_exception(firstFailure);
}

}  // namespace

void SettingsController::RestoreDeviceOnExit() {
    RunEveryStep({
        [this] { ports_.profile.SaveLastProfile(); },
        [this] { ResetEqualizer(); },
        [this] {
            device_.ApplyEqBypass(false);
            device_.ApplyDspEnable(false);
        },
        [this] { Reset3D(); },
        [this] {
            device_.ApplyFbm(true);
            device_.Apply3DFlag(false);
            device_.Apply3DEnable(false);
        },
        [this] { NeutralDspAndDriver(); },
        [this] { ports_.presence.ClosePresenceHandle(); },
    });
}

void SettingsController::NeutralDspAndDriver() {
    OwnedHidHandle handle = device_.Open();
    if (!handle) return;
    if (device_.hid().WriteRegister(handle, kRegDspControl, 0) != 0) return;
    ports_.driver.SendRoomEffect(0);
    settings_.virtualEnable = false;
    ResetSpeakers();
    device_.Finish(handle, kSettingsWriteOk);
}

}  // namespace tonedeck
