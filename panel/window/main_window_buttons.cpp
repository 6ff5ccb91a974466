// Presses, releases and clicks on the image buttons and their labels, and page tabs.

#include "panel/window/control_table.h"
#include "panel/window/main_window.h"
#include "panel/window/window_errors.h"

namespace tonedeck {

// The warning text is the caption of LabelWarning, the one label key with no label of its own.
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
    // The colour goes to the last label carrying the tag; an empty key or no such label leaves
    // everything as is.
    auto label = controls_.LastLabelWithTag(tag);
    if (!label) return;
    const LabelStyleEntry& entry = language_.Entry(labelKey);
    // Down uses the entry's downColor, up uses its upColor.
    controls_[*label].font.color = down ? entry.downColor : entry.upColor;
}

void MainWindow::ShowSwitchState(int tag, bool on) {
    // A state with a switch on two pages shows on both, whichever of them changed it.
    for (const int alike : TagsShowingAlike(tag)) {
        const TaggedControl* button = ControlForTag(alike);
        auto image = controls_.LastImageWithTag(alike);
        if (!button || !image) continue;
        // pictures[1] is the on picture and pictures[0] the off one.
        ShowButtonPicture(*image, button->section, button->pictures[on ? 1 : 0]);
        SetLabelColor(alike, button->labelKey, on);
    }
}

void MainWindow::ShowChoice(ControlGroup group, int chosen) {
    for (const TaggedControl& control : ControlTable()) {
        if (control.group == group && control.kind == TagKind::Radio) {
            // Each radio in the group is shown on exactly when its index equals `chosen`; a value
            // matching no index shows them all off.
            ShowSwitchState(control.tag, control.index == chosen);
        }
    }
}

void MainWindow::ShowPresetSelection(int preset) {
    ShowChoice(ControlGroup::Preset, preset);
    if (preset < 1 || preset > 4) return;
    auto chosen =
        controls_.LastLabelWithTag(ControlIn(ControlGroup::Preset, preset, TagKind::Radio).tag);
    // SXLabel copies the caption of the chosen preset's label, and only for presets 1 to 4.
    if (chosen) controls_[controls_.Get(u"SXLabel")].caption = controls_[*chosen].caption;
}

void MainWindow::ShowEffectSelection(int effect) {
    ShowChoice(ControlGroup::Effect, effect);
    const SkinPicture& picture = SkinPictureOf(u"EffectPicImage");
    if (effect < 1 || static_cast<std::size_t>(effect) > picture.keys.size()) return;
    // Effect 2 picks keys[1]; an effect out of range leaves the picture unchanged.
    ShowButtonPicture(controls_.Get(picture.control), picture.section,
                      picture.keys[static_cast<std::size_t>(effect - 1)]);
}

void MainWindow::ShowLinkMode(int tag, int mode) {
    auto image = controls_.LastImageWithTag(tag);
    if (!image || mode < 0 || mode > 2) return;
    const TaggedControl& button = *ControlForTag(tag);
    // Cycling reads the mode pictures from the skin's 3D sub-folder.
    ShowButtonPicture(*image, button.section, button.pictures[static_cast<std::size_t>(mode)],
                      u"3D");
}

void MainWindow::Press(ControlId control) {
    // Both are cleared on every mouse press, so a release or click only acts after its own press
    // was taken.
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
    // A disabled control ignores presses.
    if (!control.enabled) return;
    const int tag = control.tag;
    // Untagged controls share tag 0 with the close button; only that button acts on it.
    if (tag == tags::kClose && control.name != u"CloseImage") return;
    const TaggedControl* button = ControlForTag(tag);
    if (!button || !IsButton(button->kind)) return;
    if (button->kind == TagKind::PageTab) {
        // A page tab responds only to its label; a press on its image does nothing.
        if (control.kind == ControlKind::Label) PressPageTab(tag);
        return;
    }
    const PanelState state = ports_.actions.State();
    const SettingsPage page = CurrentPage();
    const ControlState shown = StateOf(*button, state, page);
    // An unavailable button that warns stops here. Other unavailable buttons go on to their own
    // handling below.
    if (!shown.available && button->withoutDevice == WithoutDevice::Warns) {
        Warn();
        return;
    }
    auto image =
        tag == tags::kClose ? std::optional<ControlId>(id) : controls_.LastImageWithTag(tag);
    switch (button->kind) {
        case TagKind::Push:
            // A push button only shows itself down and remembers its tag here; its action waits
            // for Release and Click.
            pressedTag_ = tag;
            if (image) ShowButtonPicture(*image, button->section, button->pictures[1]);
            SetLabelColor(tag, button->labelKey, true);
            break;
        case TagKind::Switch:
            // Toggles against the state as shown for the current page.
            PressSwitch(tag, !shown.on);
            break;
        case TagKind::Radio:
            if (button->group == ControlGroup::Preset) {
                ShowPresetSelection(button->index);
                ports_.actions.SelectPreset(button->index);
            } else {
                ShowEffectSelection(button->index);
                ports_.actions.SelectEffect(button->index);
            }
            break;
        case TagKind::Cycle: {
            const int mode = NextLinkMode(shown.value);
            ShowLinkMode(tag, mode);
            ports_.actions.SetLinkMode(tag, mode);
            break;
        }
        case TagKind::SyncToggle: {
            // An unavailable sync toggle that does not warn ignores the press without a message.
            if (!shown.available) break;
            const bool on = !shown.on;
            ShowSyncToDevice(on);
            // The label goes back to its up colour whichever way the sync toggle turned.
            SetLabelColor(tag, button->labelKey, false);
            ports_.actions.SetSyncToDevice(on, page);
            break;
        }
        default:
            break;
    }
}

void MainWindow::PressSwitch(int tag, bool on) {
    // The two rotation switches exclude each other.
    const int partner = tag == tags::kRotateClockwise          ? tags::kRotateCounterclockwise
                        : tag == tags::kRotateCounterclockwise ? tags::kRotateClockwise
                                                               : 0;
    // Example: with clockwise on, switching counterclockwise on first shows clockwise off and sets
    // it off, then turns counterclockwise on. Switching either one off leaves its partner alone.
    if (partner && on &&
        StateOf(*ControlForTag(partner), ports_.actions.State(), CurrentPage()).on) {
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
    const SettingsPage page = OpensPage(*ControlForTag(tag));
    controls_[controls_.Get(u"BackNotebook")].pageIndex = static_cast<int>(page);
    ports_.host.ProcessPendingMessages();
    // The mic page starts level capture; any other page stops it.
    if (page == SettingsPage::kMic) {
        ports_.actions.StartLevelCapture();
    } else {
        ports_.actions.StopLevelCapture();
    }
    ports_.actions.PageShown(page);
    ShowSyncAvailability(true);
    for (const TaggedControl& tab : ControlTable()) {
        // The pressed tab's label takes its down colour and every other tab's label its up colour.
        if (tab.kind == TagKind::PageTab) SetLabelColor(tab.tag, tab.labelKey, tab.tag == tag);
    }
}

void MainWindow::Release(ControlId id) {
    const int tag = controls_[id].tag;
    // Only the push button whose press was taken is released; the tag is cleared first, so an
    // exception below cannot leave it held.
    if (!pressedTag_ || *pressedTag_ != tag) return;
    pressedTag_.reset();
    try {
        const TaggedControl* button = ControlForTag(tag);
        auto image =
            tag == tags::kClose ? controls_.Find(u"CloseImage") : controls_.LastImageWithTag(tag);
        if (image) ShowButtonPicture(*image, button->section, button->pictures[0]);
        SetLabelColor(tag, button->labelKey, false);
        // The click is armed before the modal dialogs run.
        clickTag_ = tag;
        // Save, Load and About run modal dialogs: the button must look released during them.
        if (tag == tags::kSave || tag == tags::kLoad || tag == tags::kAbout) {
            ports_.host.RepaintNow();
        }
        if (tag == tags::kSave) ports_.actions.SaveProfile();
        if (tag == tags::kLoad) ports_.actions.LoadProfile();
        if (tag == tags::kAbout) OpenAbout();
    } catch (const WindowError& error) {
        ports_.host.ShowError(error.Text());
    }
}

void MainWindow::Click(ControlId id) {
    const int tag = controls_[id].tag;
    // A click acts only after a release of the same tag armed it, and it disarms itself.
    if (!clickTag_ || *clickTag_ != tag) return;
    clickTag_.reset();
    switch (tag) {
        case tags::kClose:
            // The close button hides the window to the tray.
            ports_.host.HideToTray();
            break;
        case tags::kMinimize:
            ports_.host.Minimize();
            break;
        case tags::kEqReset:
        case tags::k3DReset:
        case tags::kVirtualReset:
            ports_.actions.ResetClicked(tag);
            break;
        default:
            break;
    }
}

}  // namespace tonedeck
