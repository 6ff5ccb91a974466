// Presses, releases and clicks on the image buttons and their labels, and page tabs.

#include "panel/window/button_tags.h"
#include "panel/window/main_window.h"
#include "panel/window/window_errors.h"

namespace tonedeck {

namespace {

constexpr std::u16string_view kPageTabs[5] = {u"PageEQLabel", u"Page3DLabel", u"PageEffectLabel",
                                              u"PageMicLabel", u"PageVirtual7p1Label"};

bool SwitchOn(int tag, const PanelState& state) {
    const ButtonTag* button = ButtonForTag(tag);
    return button && FlagOn(button->flag, state);
}

constexpr std::u16string_view kEffectPictures[5] = {
    u"EffectPicNonImage", u"EffectPicTheaterImage", u"EffectPicBathroomImage",
    u"EffectPicLivingroomImage", u"EffectPicStoneGalleryImage"};

}  // namespace

void MainWindow::Warn() { ports_.host.ShowWarning(language_.Entry(u"LabelWarning").caption); }

void MainWindow::ShowButtonPicture(ControlId image, std::u16string_view section,
                                   std::u16string_view key, const std::u16string& subFolder) {
    const SkinImageEntry& entry = skin_.Entry(section, key);
    if (entry.fileName.empty()) return;
    ApplySkinImage(entry, controls_[image], SkinPicturePath(entry.fileName, subFolder),
                   ports_.pictures);
}

void MainWindow::SetLabelColor(int tag, std::u16string_view labelKey, bool down) {
    if (labelKey.empty()) return;
    auto label = controls_.LastLabelWithTag(tag);
    if (!label) return;
    const LabelStyleEntry& entry = language_.Entry(labelKey);
    controls_[*label].font.color = down ? entry.downColor : entry.upColor;
}

void MainWindow::ShowSwitchState(int tag, bool on) {
    // A state with a switch on two pages shows on both, whichever of them changed it.
    for (const int alike : TagsShowingAlike(tag)) {
        const ButtonTag* button = ButtonForTag(alike);
        auto image = controls_.LastImageWithTag(alike);
        if (!button || !image) continue;
        ShowButtonPicture(*image, button->section, on ? button->downKey : button->upKey);
        SetLabelColor(alike, button->labelKey, on);
    }
}

void MainWindow::ShowPresetSelection(int preset) {
    for (int tag = tags::kPreset1; tag <= tags::kPreset4; ++tag) {
        ShowSwitchState(tag, ButtonForTag(tag)->index == preset);
    }
    if (preset < 1 || preset > 4) return;
    auto chosen = controls_.LastLabelWithTag(tags::kPreset1 + preset - 1);
    if (chosen) controls_[controls_.Get(u"SXLabel")].caption = controls_[*chosen].caption;
}

void MainWindow::ShowEffectSelection(int effect) {
    for (int tag = tags::kEffectNone; tag <= tags::kEffectStoneGallery; ++tag) {
        ShowSwitchState(tag, ButtonForTag(tag)->index == effect);
    }
    if (effect < 1 || effect > 5) return;
    ShowButtonPicture(controls_.Get(u"EffectPicImage"), u"Effect", kEffectPictures[effect - 1]);
}

void MainWindow::ShowLinkMode(int tag, int mode) {
    static constexpr std::u16string_view kAlpha[3] = {u"D3AlphaIndepImage", u"D3AlphaDepImage",
                                                      u"D3AlphaInvImage"};
    static constexpr std::u16string_view kBeta[3] = {u"D3BetaIndepImage", u"D3BetaDepImage",
                                                     u"D3BetaInvImage"};
    auto image = controls_.LastImageWithTag(tag);
    if (!image || mode < 0 || mode > 2) return;
    ShowButtonPicture(*image, u"3D", tag == tags::kAlphaLink ? kAlpha[mode] : kBeta[mode], u"3D");
}

void MainWindow::Press(ControlId control) {
    pressedTag_.reset();
    clickTag_.reset();
    try {
        PressButton(control);
    } catch (const WindowError& error) {
        ports_.host.ShowError(error.Text());
    }
}

void MainWindow::PressTag(int tag) {
    const auto image = controls_.LastImageWithTag(tag);
    if (!image) return;
    try {
        PressButton(*image);
    } catch (const WindowError& error) {
        ports_.host.ShowError(error.Text());
    }
}

void MainWindow::PressButton(ControlId id) {
    const Control& control = controls_[id];
    if (!control.enabled) return;
    const int tag = control.tag;
    // Untagged controls share tag 0 with the close button; only that button acts on it.
    if (tag == tags::kClose && control.name != u"CloseImage") return;
    const ButtonTag* button = ButtonForTag(tag);
    if (!button) return;
    const PanelState state = ports_.actions.State();
    if (button->kind == ButtonKind::PageTab) {
        if (control.kind == ControlKind::Label) PressPageTab(tag);
        return;
    }
    if (LockedWithoutDevice(tag) && !state.devicePresent) {
        Warn();
        return;
    }
    auto image =
        tag == tags::kClose ? std::optional<ControlId>(id) : controls_.LastImageWithTag(tag);
    switch (button->kind) {
        case ButtonKind::Push:
            pressedTag_ = tag;
            if (image) ShowButtonPicture(*image, button->section, button->downKey);
            if (tag >= tags::kSave) SetLabelColor(tag, button->labelKey, true);
            break;
        case ButtonKind::Switch:
            PressSwitch(tag, !SwitchOn(tag, state));
            break;
        case ButtonKind::Radio:
            if (tag <= tags::kPreset4) {
                ShowPresetSelection(button->index);
                ports_.actions.SelectPreset(button->index);
            } else {
                ShowEffectSelection(button->index);
                ports_.actions.SelectEffect(button->index);
            }
            break;
        case ButtonKind::Cycle: {
            int mode = tag == tags::kAlphaLink ? state.alphaLinkMode : state.betaLinkMode;
            mode = mode >= 2 ? 0 : mode + 1;
            ShowLinkMode(tag, mode);
            ports_.actions.SetLinkMode(tag, mode);
            break;
        }
        case ButtonKind::SyncToggle: {
            const int page = CurrentPage();
            if (!SyncCanAct(page, state.devicePresent)) break;
            const bool on = !state.syncToDevice;
            ShowSyncToDevice(on);
            SetLabelColor(tag, button->labelKey, false);
            ports_.actions.SetSyncToDevice(on, page);
            break;
        }
        case ButtonKind::PageTab:
            break;
    }
}

void MainWindow::PressSwitch(int tag, bool on) {
    // The two rotation switches exclude each other.
    const int partner = tag == tags::kRotateClockwise          ? tags::kRotateCounterclockwise
                        : tag == tags::kRotateCounterclockwise ? tags::kRotateClockwise
                                                               : 0;
    if (partner && on && SwitchOn(partner, ports_.actions.State())) {
        ShowSwitchState(partner, false);
        ports_.actions.SetSwitch(partner, false);
    }
    ShowSwitchState(tag, on);
    ports_.actions.SetSwitch(tag, on);
}

void MainWindow::PressPageTab(int tag) {
    if (!ports_.actions.State().devicePresent) {
        Warn();
        return;
    }
    const int page = ButtonForTag(tag)->index;
    controls_[controls_.Get(u"BackNotebook")].pageIndex = page;
    ports_.host.ProcessPendingMessages();
    if (page == 3) {
        ports_.actions.StartLevelCapture();
    } else {
        ports_.actions.StopLevelCapture();
    }
    ports_.actions.PageShown(page);
    ShowSyncAvailability(true);
    const LabelStyleEntry& entry = language_.Entry(u"LabelPageEQ");
    for (auto name : kPageTabs) controls_[controls_.Get(name)].font.color = entry.upColor;
    controls_[controls_.Get(kPageTabs[page])].font.color = entry.downColor;
}

void MainWindow::Release(ControlId id) {
    const int tag = controls_[id].tag;
    if (!pressedTag_ || *pressedTag_ != tag) return;
    pressedTag_.reset();
    try {
        const ButtonTag* button = ButtonForTag(tag);
        auto image =
            tag == tags::kClose ? controls_.Find(u"CloseImage") : controls_.LastImageWithTag(tag);
        if (image) ShowButtonPicture(*image, button->section, button->upKey);
        if (tag >= tags::kSave) SetLabelColor(tag, button->labelKey, false);
        clickTag_ = tag;
        // Save, Load and About run modal dialogs: the button must look released during them.
        if (tag >= tags::kSave && tag <= tags::kAbout) ports_.host.RepaintNow();
        if (tag == tags::kSave) ports_.actions.SaveProfile();
        if (tag == tags::kLoad) ports_.actions.LoadProfile();
        if (tag == tags::kAbout) OpenAbout();
    } catch (const WindowError& error) {
        ports_.host.ShowError(error.Text());
    }
}

void MainWindow::Click(ControlId id) {
    const int tag = controls_[id].tag;
    if (!clickTag_ || *clickTag_ != tag) return;
    clickTag_.reset();
    switch (tag) {
        case 0:
            ports_.host.HideToTray();
            break;
        case 1:
            ports_.host.Minimize();
            break;
        case 5:
        case 6:
        case 48:
            ports_.actions.ResetClicked(tag);
            break;
        default:
            break;
    }
}

}  // namespace tonedeck
