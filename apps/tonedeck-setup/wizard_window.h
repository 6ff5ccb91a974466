#pragma once
// The wizard's Win32 window: a 430 x 153 dialog-like window (96-dpi units, shown at its
// monitor's density) with three pages of standard controls. It shows what TMainForm decides and
// hands the controls' events to it.

#include <windows.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "common/definition_lines.h"
#include "platform/win32/gdi_handles.h"
#include "platform/win32/user_handles.h"
#include "platform/win32/window_base.h"
#include "setup/wizard_layout.h"
#include "setup/wizard_view.h"

namespace tonedeck {

class TMainForm;

class WizardWindow : public WindowBase, public WizardView {
  public:
    ~WizardWindow() override;

    // Created hidden, owned by the background window (which carries the taskbar button).
    void Create(HWND background);
    // The logic behind the window, and the background size its show event passes on.
    void Attach(TMainForm& form, int backgroundWidth, int backgroundHeight);
    // Shows the window; its show event runs the form's FormShow.
    void Show();

    // WizardView
    void LoadIcon(const std::u16string& iconPath) override;
    void SetAppTitle(const std::u16string& title) override;
    void SetTitle(const std::u16string& title) override;
    void SetCaption(WizardControl control, const std::u16string& caption) override;
    void SetVisible(WizardControl control, bool visible) override;
    void SetEnabled(WizardControl control, bool enabled) override;
    void SetLabelLook(WizardControl control, const LabelLook& look) override;
    void Check(WizardControl radio) override;
    void ShowPage(WizardPage page) override;
    void FocusNextButton() override;
    void SetDefaultButton(WizardControl button) override;
    void SetLanguageItems(const std::vector<std::u16string>& displayNames) override;
    void SelectLanguage(int index) override;
    void SetProgress(int position) override;
    void ProcessPendingMessages() override;
    void PlaceBackground(int left, int top, int width, int height) override;
    void ShowError(const std::u16string& text) override;
    bool AskYesNo(const std::u16string& text, const std::u16string& caption) override;
    void PostQuit() override;
    void PostClose() override;
    void CloseMainWindow() override;

  protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

  private:
    enum class SharedFont { kNone, kForm, kLabel };
    struct Control {
        HWND window = nullptr;
        std::string name;
        int page = -1;  // -1: on every page
        bool wanted = true;
        WizardPlace place;
        COLORREF color = CLR_INVALID;
        SharedFont shared = SharedFont::kNone;
        UniqueFont font;  // own font of a restyled label
        std::wstring fontName;
        int fontPoints = 0;  // 0: the shared font's size
    };

    void CreateControl(const DefinitionLine& line);
    Control& At(WizardControl control);
    std::array<Control*, 13> All();
    void UpdateVisibility(Control& control);
    // Fonts, window size and every control's place at the window's density.
    void ApplyDensity();
    void ApplyFont(Control& control);
    void Place(Control& control);
    SIZE TextExtent(const Control& control, int wrapPixels) const;
    void ResizeClient(int width, int height);
    // One trace line per control with text: its box and its text's extent, in pixels.
    void TraceLayout();
    void OnCommand(int id, int code);

    TMainForm* form_ = nullptr;
    HWND background_ = nullptr;
    int backgroundWidth_ = 0;
    int backgroundHeight_ = 0;
    int page_ = 0;
    int defaultId_ = 0;  // the command id of the button Enter presses
    WizardScale scale_;
    std::array<Control, 11> controls_{};
    Control combo_;
    Control progress_;
    UniqueFont formFont_;
    UniqueFont labelFont_;
    UniqueBrush face_;
    UniqueIcon bigIcon_;
    UniqueIcon smallIcon_;
    std::u16string appTitle_;
};

}  // namespace tonedeck
