// SettingsController: the knob drags of the EQ and 3D pages and the room-effect choice, each
// ending in the device write it stands for.

#include <algorithm>

#include "panel/settings/d3_page.h"
#include "panel/settings/eq_codes.h"
#include "panel/settings/eq_page.h"
#include "panel/settings/room_effect.h"
#include "panel/settings/settings_controller.h"

namespace tonedeck {

void SettingsController::MoveEqBand(int band, int offset, int sliderRange) {
    SetEqBand(band, BandCodeFromOffset(offset, sliderRange));
}

void SettingsController::SetEqBand(int band, uint16_t code) {
    device_.WriteEqBand(band, code);
    StorePreset(settings_, settings_.currentPreset);
    ports_.view.ShowPreset(settings_.currentPreset);
}

void SettingsController::Write3DBlockWithIdle() {
    OwnedHidHandle handle = device_.Open();
    if (!handle) return;
    int result = kSettingsWriteOk;
    if (settings_.syncToDevice) result = device_.Write3DBlock(handle);
    device_.Finish(handle, result);
}

void SettingsController::Move3DKnob(D3Knob knob, int top, D3KnobTops& tops, int sliderRange) {
    top = std::clamp(top, kD3KnobTopMin, kD3KnobTopMax);
    tops[knob] = top;
    const int mode = IsAlphaKnob(knob) ? settings_.alphaLinkMode : settings_.betaLinkMode;
    if (const auto partner = LinkedPartnerTop(mode, top)) tops[D3Partner(knob)] = *partner;

    D3Block& d3 = settings_.d3;
    auto value = [&](D3Knob which) {
        return static_cast<uint8_t>(D3ValueFromTop(tops[which], sliderRange));
    };
    // Each side goes out on its own, so every step writes the block twice.
    d3.leftBeta = value(kD3LeftBeta);
    d3.leftAlpha = value(kD3LeftAlpha);
    Write3DBlockWithIdle();
    d3.rightBeta = value(kD3RightBeta);
    d3.rightAlpha = value(kD3RightAlpha);
    Write3DBlockWithIdle();
}

void SettingsController::SelectEffect(int effect) {
    if (!ValidEffect(effect)) return;
    settings_.currentEffect = effect;
    ports_.view.ShowEffect();
    ports_.driver.SendRoomEffect(DriverEffectNumber(effect));
}

}  // namespace tonedeck
