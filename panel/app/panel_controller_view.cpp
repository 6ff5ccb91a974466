// The settings shown in the window model: knobs, value labels, switches, speakers.

#include "common/text.h"
#include "panel/app/panel_controller.h"
#include "panel/settings/d3_page.h"
#include "panel/settings/eq_codes.h"
#include "panel/settings/eq_page.h"
#include "panel/settings/mic_slider.h"
#include "panel/window/control_table.h"

namespace tonedeck {

namespace {

// Each array is walked by index alongside the settings: EQ bands against settings_.eqBlock.bands,
// 3D knobs against the values array in Show3DValues, speakers against settings_.speakerPlaces.
// Reordering one entry without the other pairs a knob with the wrong value.
constexpr std::u16string_view kEqKnobs[kBandCount] = {
    u"EQ60HzSliderImage", u"EQ300HzSliderImage", u"EQ1200HzSliderImage", u"EQ3600HzSliderImage",
    u"EQ12000HzSliderImage"};
constexpr std::u16string_view kEqValueLabels[kBandCount] = {
    u"EQ60HzValueLabel", u"EQ300HzValueLabel", u"EQ1200HzValueLabel", u"EQ3600HzValueLabel",
    u"EQ12000HzValueLabel"};
constexpr std::u16string_view kD3Knobs[kD3KnobCount] = {
    u"D3LBetaSliderImage", u"D3LAlphaSliderImage", u"D3RBetaSliderImage", u"D3RAlphaSliderImage"};
constexpr std::u16string_view kD3ValueLabels[kD3KnobCount] = {
    u"D3LBetaValueLabel", u"D3LAlphaValueLabel", u"D3RBetaValueLabel", u"D3RAlphaValueLabel"};
constexpr std::u16string_view kSpeakerImages[kSpeakerCount] = {
    u"VirtualLImage",  u"VirtualRImage",  u"VirtualCImage",  u"VirtualSUBImage",
    u"VirtualLSImage", u"VirtualRSImage", u"VirtualLBImage", u"VirtualRBImage"};

}  // namespace

SettingsPage PanelController::ShowingPage() const { return window_.CurrentPage(); }

SpeakerField PanelController::SpeakerFieldLayout() const {
    const SkinLayout& layout = window_.Layout();
    return {layout.SpeakerCenterX, layout.SpeakerCenterY, layout.SpeakerRadius};
}

void PanelController::CenterEqSliders() {
    const SkinLayout& layout = window_.Layout();
    // The middle of the range: with SliderRange 100, every preset's stored offsets become 50 and
    // each knob sits at EqSliderTop + 50.
    for (auto& preset : eqOffsets_) preset.fill(layout.SliderRange / 2);
    for (auto knob : kEqKnobs) At(knob).top = layout.EqSliderTop + layout.SliderRange / 2;
}

// Knobs and labels always follow the current EQ block; only a preset number from 1 to kPresetCount
// also records the offsets for that preset, so any other number shows the values without storing
// them.
void PanelController::ShowPreset(int preset) {
    const SkinLayout& layout = window_.Layout();
    for (std::size_t band = 0; band < kBandCount; ++band) {
        const uint16_t code = settings_.eqBlock.bands[band];
        const int offset = OffsetFromBandCode(code, layout.SliderRange);
        if (preset >= 1 && preset <= kPresetCount) {
            eqOffsets_[static_cast<std::size_t>(preset - 1)][band] = offset;
        }
        At(kEqKnobs[band]).top = layout.EqSliderTop + offset;
        At(kEqValueLabels[band]).caption = BandValueText(code);
    }
    window_.ShowSwitchState(tags::kEqEnable, settings_.eqEnable);
}

void PanelController::Show3DValues() {
    // The knob tops are derived from the stored values, so any place left by a drag is replaced by
    // the place of the value it produced.
    const D3KnobTops tops = D3KnobTopsFor(settings_.d3, window_.Layout().SliderRange);
    const D3Block& d3 = settings_.d3;
    const int values[kD3KnobCount] = {d3.leftBeta, d3.leftAlpha, d3.rightBeta, d3.rightAlpha};
    for (std::size_t knob = 0; knob < kD3KnobCount; ++knob) {
        At(kD3Knobs[knob]).top = tops[knob];
        At(kD3ValueLabels[knob]).caption = DecimalText(values[knob]);
    }
    window_.ShowSwitchState(tags::kFbm, d3.fbm);
    window_.ShowSwitchState(tags::k3DEnable, settings_.d3Enable);
}

void PanelController::ShowEffect() { window_.ShowEffectSelection(settings_.currentEffect); }

// Speaker images are placed straight from the stored places; nothing here checks them against the
// picture's bounds.
void PanelController::ShowSpeakers() {
    for (std::size_t i = 0; i < kSpeakerCount; ++i) {
        Control& image = At(kSpeakerImages[i]);
        image.left = settings_.speakerPlaces[i].left;
        image.top = settings_.speakerPlaces[i].top;
    }
    window_.ShowSwitchState(tags::kVirtualEnable, settings_.virtualEnable);
}

void PanelController::ShowLed() { window_.ShowSwitchState(tags::kLed, settings_.ledOn); }

void PanelController::ShowDeviceLabel(bool active) { window_.ApplyDeviceLabel(active); }

void PanelController::ShowNoDeviceWarning() {
    ports_.host.ShowWarning(window_.Language().Entry(u"LabelWarning").caption);
}

// ---- knob moves that start in the window ----

void PanelController::MoveEqKnob(int band, int top) {
    // The top is clamped to the slider first, then stored as an offset from the slider's top in
    // the current preset's row before the device is told: EqSliderTop 40 and top 75 give offset
    // 35. currentPreset must lie between 1 and kPresetCount, since it indexes the rows directly.
    const SkinLayout& layout = window_.Layout();
    const EqSliderGeometry geometry{layout.EqSliderTop, layout.SliderRange};
    top = ClampEqKnobTop(top, geometry);
    const int offset = top - layout.EqSliderTop;
    eqOffsets_[static_cast<std::size_t>(settings_.currentPreset - 1)]
              [static_cast<std::size_t>(band)] = offset;
    controller_.MoveEqBand(band, offset, layout.SliderRange);
}

void PanelController::PlaceSliders() {
    // The skin just put every knob at its own start place; the values under them did not move.
    ShowPreset(settings_.currentPreset);
    Show3DValues();
    micView_.PlaceMicSlider(MicPlaceFromPercent(settings_.micGain, window_.Layout()));
}

}  // namespace tonedeck
