/*
 * The setup wizard's window, built from the definition table WizardLayout. The first line
 * describes the form itself, and each further line becomes a child control whose page, wanted
 * visibility, place and font kind are kept in a Control record. Named controls live in controls_,
 * an unnamed progress bar in progress_, and any other unnamed control in combo_; All gathers these
 * 13 records for loops. Places are in 96-dpi units, and ApplyDensity remakes the fonts and places
 * every control whenever the density changes. Clicks, combo changes and posted setup messages are
 * forwarded to the attached TMainForm, which drives the pages back through the view methods.
 */
#include "apps/tonedeck-setup/wizard_window.h"

#include <commctrl.h>

#include "platform/win32/message_pump.h"
#include "platform/win32/wide.h"
#include "platform/win32/win32_errors.h"
#include "platform/win32/window_dpi.h"
#include "setup/main_form.h"
#include "setup/setup_error.h"
#include "setup/wizard_layout.h"

namespace tonedeck {

namespace {

// In 96-dpi units: the height at which the etched line under the pages is drawn.
constexpr int kNotebookHeight = 113;

// The command ids the definition table gives the controls as their tags.
enum ControlId : int {
    kBackId = 101,
    // The following ids count on from 101: Next 102, Finish 103, Cancel 104, and No reboot is 121.
    // They must match the tags in the definition table, because OnCommand and CheckRadioButton
    // rely on them.
    kNextId,
    kFinishId,
    kCancelId,
    kComboId = 110,
    kRebootId = 120,
    kNoRebootId,
};

// controls_ is indexed directly by the enum's value.
std::size_t IndexOf(WizardControl control) { return static_cast<std::size_t>(control); }

HFONT MakeFont(const std::wstring& name, int height) {
    LOGFONTW font{};
    font.lfHeight = height;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfQuality = DEFAULT_QUALITY;
    // At most LF_FACESIZE-1 characters are copied, and the zeroed struct keeps the last one a
    // terminator.
    wcsncpy(font.lfFaceName, name.c_str(), LF_FACESIZE - 1);
    return CreateFontIndirectW(&font);
}

// The two shared fonts' character heights at 96 dpi.
constexpr int kFormFontPixels = 11;
constexpr int kLabelFontPixels = 13;
constexpr wchar_t kFontName[] = L"Tahoma";

// A colour from a language file: 0x00BBGGRR, or 0xFF000000 plus a system colour index.
COLORREF ToColor(int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    // A top byte of 0xFF selects a system colour by the low byte: 0xFF00000F gives
    // GetSysColor(0x0F). Any other value keeps its low three bytes as blue, green and red, so
    // 0x00FF0000 is blue.
    if ((bits & 0xFF000000u) == 0xFF000000u) return GetSysColor(static_cast<int>(bits & 0xFF));
    return static_cast<COLORREF>(bits & 0x00FFFFFFu);
}

std::wstring WindowText(HWND window) {
    const int length = GetWindowTextLengthW(window);
    // One extra character for the terminator that GetWindowTextW writes; resize then drops it.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    GetWindowTextW(window, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

}  // namespace

// The controls go before the fonts and brush they use.
WizardWindow::~WizardWindow() { DestroyHandle(); }

void WizardWindow::Create(HWND background) {
    background_ = background;
    // The face-colour brush fills the window and static controls for the window's whole life.
    face_.reset(CreateSolidBrush(GetSysColor(COLOR_BTNFACE)));

    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    const DWORD exStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
    // The table's first line is the form itself. Its width and height become the first outer
    // bounds, which ApplyDensity later corrects.
    const DefinitionLine& form = WizardLayout().front();
    WindowSpec windowSpec;
    windowSpec.className = L"TMainForm";
    windowSpec.caption = ToWide(Utf8ToU16(OptionValue(form, "caption")));
    windowSpec.style = style;
    windowSpec.exStyle = exStyle;
    windowSpec.bounds = {0, 0, form.width, form.height};
    windowSpec.owner = background;
    CreateHandle(windowSpec);

    // Controls are made in table order, and that order is also their tab order.
    for (auto line = WizardLayout().begin() + 1; line != WizardLayout().end(); ++line) {
        CreateControl(*line);
    }
    // The wizard starts with No reboot checked.
    CheckRadioButton(Handle(), kRebootId, kNoRebootId, kNoRebootId);
    // Next is the default button until SetDefaultButton chooses another.
    defaultId_ = kNextId;
    SendMessageW(progress_.window, PBM_SETRANGE32, 0, 100);
    SendMessageW(progress_.window, PBM_SETSTEP, 1, 0);

    // The window takes its monitor's density when it is made; its size follows from that.
    ApplyDensity();
    RECT frame;
    GetWindowRect(Handle(), &frame);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    // Only moved, to the centre of the primary screen; the size was set by ApplyDensity.
    SetWindowPos(Handle(), nullptr, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                 (GetSystemMetrics(SM_CYSCREEN) - height) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Only the language page's controls and the page-less ones become visible.
    ShowPage(WizardPage::kLanguage);
}

// One control of the definition table: its window class and style from its kind, its page
// from its parent.
void WizardWindow::CreateControl(const DefinitionLine& line) {
    struct KindStyle {
        const char* kind;
        const wchar_t* className;
        DWORD style;
    };
    static const KindStyle kinds[] = {
        {"Button", WC_BUTTONW, WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON},
        {"DefaultButton", WC_BUTTONW, WS_CHILD | WS_TABSTOP | BS_DEFPUSHBUTTON},
        {"RadioButton", WC_BUTTONW, WS_CHILD | WS_TABSTOP | BS_AUTORADIOBUTTON},
        {"Label", WC_STATICW, WS_CHILD | SS_LEFT | SS_NOPREFIX},
        {"ComboBox", WC_COMBOBOXW, WS_CHILD | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST},
        {"ProgressBar", PROGRESS_CLASSW, WS_CHILD | PBS_SMOOTH},
    };
    const KindStyle* kind = nullptr;
    for (const KindStyle& entry : kinds) {
        if (line.kind == entry.kind) kind = &entry;
    }
    // A kind missing from the list above stops the creation with invalid_argument.
    if (!kind) throw std::invalid_argument("window definition: bad kind in: " + line.text);
    DWORD style = kind->style;
    if (HasOption(line, "disabled")) style |= WS_DISABLED;
    if (HasOption(line, "group")) style |= WS_GROUP;
    const bool progress = line.kind == "ProgressBar";
    // Placed and given its font by ApplyDensity.
    HWND window = CreateWindowExW(
        0, kind->className, ToWide(Utf8ToU16(OptionValue(line, "caption"))).c_str(), style, 0, 0, 0,
        0, Handle(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(line.tag)),
        GetModuleHandleW(nullptr), nullptr);
    const std::optional<WizardPage> page = PageOfParent(line.parent);
    Control* control = nullptr;
    // A control whose name is in WizardControl goes to its own slot. An unnamed progress bar goes
    // to progress_, and any other unnamed control goes to combo_.
    if (const auto named = WizardControlNamed(line.name)) {
        control = &controls_[IndexOf(*named)];
    } else {
        control = progress ? &progress_ : &combo_;
    }
    control->window = window;
    control->name = line.name;
    // -1 marks a control shown on every page.
    control->page = page ? static_cast<int>(*page) : -1;
    control->wanted = !HasOption(line, "hidden");
    control->place = PlaceOf(line);
    // Progress bars get no font. A font option of "label" picks the 13-pixel label font, and
    // anything else picks the 11-pixel form font.
    control->shared = progress                               ? SharedFont::kNone
                      : OptionValue(line, "font") == "label" ? SharedFont::kLabel
                                                             : SharedFont::kForm;
}

void WizardWindow::Attach(TMainForm& form, int backgroundWidth, int backgroundHeight) {
    form_ = &form;
    backgroundWidth_ = backgroundWidth;
    // The background's size is kept for FormShow when the wizard appears.
    backgroundHeight_ = backgroundHeight;
}

void WizardWindow::Show() {
    ShowWindow(Handle(), SW_SHOW);
    UpdateWindow(Handle());
    // FormShow runs only once Attach has given a form.
    if (form_) form_->FormShow(backgroundWidth_, backgroundHeight_);
    TraceLayout();
}

WizardWindow::Control& WizardWindow::At(WizardControl control) {
    return controls_[IndexOf(control)];
}

void WizardWindow::UpdateVisibility(Control& control) {
    if (!control.window) return;
    // A control shows only when it is on the current page (or on none) and still wanted. SW_SHOWNA
    // shows it without activating it.
    const bool onPage = control.page < 0 || control.page == page_;
    ShowWindow(control.window, onPage && control.wanted ? SW_SHOWNA : SW_HIDE);
}

// Named slots take indexes 0 to 10, the combo 11 and the progress bar 12, so controls_ must hold
// no more than 11 entries.
std::array<WizardWindow::Control*, 13> WizardWindow::All() {
    std::array<Control*, 13> all{};
    for (std::size_t i = 0; i < controls_.size(); ++i) all[i] = &controls_[i];
    all[11] = &combo_;
    all[12] = &progress_;
    return all;
}

void WizardWindow::ApplyDensity() {
    scale_ = WizardScale(WindowDpi(Handle()));
    // The controls take the new fonts before the old ones are destroyed.
    UniqueFont oldForm = std::move(formFont_);
    UniqueFont oldLabel = std::move(labelFont_);
    // Both shared fonts are rebuilt at the new density from their 96-dpi pixel heights.
    formFont_.reset(MakeFont(kFontName, scale_.FontHeight(kFormFontPixels)));
    labelFont_.reset(MakeFont(kFontName, scale_.FontHeight(kLabelFontPixels)));
    const WizardBox client = WizardClientBox(scale_);
    // The client is resized before the controls are placed in it.
    ResizeClient(client.width, client.height);
    for (Control* control : All()) {
        ApplyFont(*control);
        Place(*control);
    }
    InvalidateRect(Handle(), nullptr, TRUE);
}

void WizardWindow::ApplyFont(Control& control) {
    if (!control.window) return;
    HFONT font = nullptr;
    // A face name set through SetLabelLook gives the control a private font. Its size is its point
    // size if one is set, else the pixel height of its shared kind. If the font cannot be made,
    // the control falls back to the shared font.
    if (!control.fontName.empty()) {
        const int height =
            control.fontPoints > 0
                ? scale_.PointFontHeight(control.fontPoints)
                : scale_.FontHeight(control.shared == SharedFont::kForm ? kFormFontPixels
                                                                        : kLabelFontPixels);
        UniqueFont own(MakeFont(control.fontName, height));
        if (own) {
            SendMessageW(control.window, WM_SETFONT, reinterpret_cast<WPARAM>(own.get()), TRUE);
            // The new font is stored only after WM_SETFONT, so the previous private font is
            // released only once the control no longer uses it.
            control.font = std::move(own);
            return;
        }
    }
    if (control.shared == SharedFont::kForm) font = formFont_.get();
    if (control.shared == SharedFont::kLabel) font = labelFont_.get();
    // The kNone kind (the progress bar) gets no WM_SETFONT.
    if (font) SendMessageW(control.window, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

SIZE WizardWindow::TextExtent(const Control& control, int wrapPixels) const {
    const std::wstring text = WindowText(control.window);
    // Text that does not wrap is measured on a single line in a near-unbounded width. Wrapping
    // text breaks at wrapPixels, and its height grows instead.
    RECT box{0, 0, control.place.wraps ? wrapPixels : 100000, 0};
    WindowDC dc(control.window);
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(control.window, WM_GETFONT, 0, 0));
    // The control's own font is selected, so the measurement matches what it draws.
    Selection selected(dc.get(), font);
    DrawTextW(dc.get(), text.c_str(), static_cast<int>(text.size()), &box,
              DT_CALCRECT | DT_NOPREFIX | (control.place.wraps ? DT_WORDBREAK : DT_SINGLELINE));
    return {box.right, box.bottom};
}

void WizardWindow::Place(Control& control) {
    if (!control.window) return;
    SIZE text{0, 0};
    // Only text-fitted controls measure their text. PlaceInPixels then turns the units and the
    // text size into a pixel box.
    if (control.place.fitsText) text = TextExtent(control, WrapPixels(scale_, control.place));
    const WizardBox box = PlaceInPixels(scale_, control.place, text.cx, text.cy);
    SetWindowPos(control.window, nullptr, box.left, box.top, box.width, box.height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(control.window, nullptr, TRUE);
}

// Without a window manager the frame may differ from the one asked for: the client size is
// what counts.
void WizardWindow::ResizeClient(int width, int height) {
    RECT frame;
    RECT client;
    GetWindowRect(Handle(), &frame);
    GetClientRect(Handle(), &client);
    // Only the client size is forced. A frame 400 wide around a client 390 wide, with 500 wanted,
    // gives 400+500-390 = 510.
    SetWindowPos(Handle(), nullptr, 0, 0, frame.right - frame.left + width - client.right,
                 frame.bottom - frame.top + height - client.bottom,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void WizardWindow::TraceLayout() {
    RECT client;
    GetClientRect(Handle(), &client);
    std::wstring lines = L"Wizard at " + std::to_wstring(scale_.dpi()) + L" dpi: client " +
                         std::to_wstring(client.right) + L" x " + std::to_wstring(client.bottom);
    OutputDebugStringW(lines.c_str());
    for (Control* control : All()) {
        // Controls without a window or without text are left out of the trace.
        if (!control->window || WindowText(control->window).empty()) continue;
        RECT box;
        GetWindowRect(control->window, &box);
        // Turns screen coordinates into client coordinates, treating the RECT as two POINTs.
        MapWindowPoints(nullptr, Handle(), reinterpret_cast<POINT*>(&box), 2);
        // Measured at the control's current width, to compare the text with the box it got.
        const SIZE text = TextExtent(*control, box.right - box.left);
        const std::wstring line =
            L"Wizard control " + ToWide(Utf8ToU16(control->name)) + L": box " +
            std::to_wstring(box.left) + L" " + std::to_wstring(box.top) + L" " +
            std::to_wstring(box.right - box.left) + L" " + std::to_wstring(box.bottom - box.top) +
            L", text " + std::to_wstring(text.cx) + L" " + std::to_wstring(text.cy);
        OutputDebugStringW(line.c_str());
    }
}

void WizardWindow::LoadIcon(const std::u16string& iconPath) {
    const std::wstring path = ToWide(iconPath);
    HICON big = static_cast<HICON>(::LoadImageW(nullptr, path.c_str(), IMAGE_ICON,
                                                GetSystemMetrics(SM_CXICON),
                                                GetSystemMetrics(SM_CYICON), LR_LOADFROMFILE));
    // The large icon is required. A missing small one is replaced by the large one when the
    // windows are given their icons.
    if (!big) throw SetupError(u"Cannot load the icon \"" + iconPath + u"\".");
    HICON small = static_cast<HICON>(::LoadImageW(nullptr, path.c_str(), IMAGE_ICON,
                                                  GetSystemMetrics(SM_CXSMICON),
                                                  GetSystemMetrics(SM_CYSMICON), LR_LOADFROMFILE));
    // The windows take the new icons before the old ones are destroyed.
    for (HWND window : {Handle(), background_}) {
        if (!window) continue;
        SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
        SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small ? small : big));
    }
    // The previous icons are released here, after both windows have the new ones.
    bigIcon_.reset(big);
    smallIcon_.reset(small);
}

void WizardWindow::SetAppTitle(const std::u16string& title) {
    appTitle_ = title;
    // The title goes on the background window, and appTitle_ also captions error boxes.
    if (background_) SetWindowTextW(background_, ToWide(title).c_str());
}

void WizardWindow::SetTitle(const std::u16string& title) {
    SetWindowTextW(Handle(), ToWide(title).c_str());
}

void WizardWindow::SetCaption(WizardControl control, const std::u16string& caption) {
    Control& target = At(control);
    SetWindowTextW(target.window, ToWide(caption).c_str());
    // Text-fitted controls are placed again, so their box follows the new text.
    if (target.place.fitsText) Place(target);
}

void WizardWindow::SetVisible(WizardControl control, bool visible) {
    Control& target = At(control);
    // The wish is kept, so later ShowPage calls keep honouring it.
    target.wanted = visible;
    UpdateVisibility(target);
}

void WizardWindow::SetEnabled(WizardControl control, bool enabled) {
    EnableWindow(At(control).window, enabled);
}

// The look's places are 96-dpi units, its font sizes points: both follow the density.
void WizardWindow::SetLabelLook(WizardControl control, const LabelLook& look) {
    Control& target = At(control);
    if (look.fontColor) target.color = ToColor(*look.fontColor);
    if (look.fontName || look.fontSize) {
        if (look.fontName) target.fontName = ToWide(*look.fontName);
        // Giving only a size still sets a face name (Tahoma), because a face name is what makes
        // ApplyFont build a private font.
        if (target.fontName.empty()) target.fontName = kFontName;
        if (look.fontSize) target.fontPoints = *look.fontSize;
        ApplyFont(target);
    }
    WizardPlace& place = target.place;
    if (look.left) place.units.left = *look.left;
    if (look.top) place.units.top = *look.top;
    if (look.width) {
        place.units.width = *look.width;
        // A given width also becomes the wrap width, and is marked given for PlaceInPixels.
        place.wrapWidth = *look.width;
        place.widthGiven = true;
    }
    if (look.height) {
        place.units.height = *look.height;
        place.heightGiven = true;
    }
    // Always placed again, to pick up a new position or the new font's text size.
    Place(target);
}

void WizardWindow::Check(WizardControl radio) {
    CheckRadioButton(Handle(), kRebootId, kNoRebootId,
                     radio == WizardControl::kRebootRadioButton ? kRebootId : kNoRebootId);
}

void WizardWindow::ShowPage(WizardPage page) {
    page_ = static_cast<int>(page);
    // page_ is set first, because UpdateVisibility compares each control with it.
    for (Control& control : controls_) UpdateVisibility(control);
    UpdateVisibility(combo_);
    UpdateVisibility(progress_);
}

void WizardWindow::FocusNextButton() { SetFocus(At(WizardControl::kNextBitBtn).window); }

// Enter reaches the window as the default button's click (DM_GETDEFID) or, where no button is
// default, as IDOK; both go to this button, and so does the focus.
void WizardWindow::SetDefaultButton(WizardControl button) {
    HWND chosen = At(button).window;
    // The id serves DM_GETDEFID and the IDOK mapping in OnCommand.
    defaultId_ = GetDlgCtrlID(chosen);
    for (WizardControl push : {WizardControl::kNextBitBtn, WizardControl::kFinishBitBtn}) {
        HWND window = At(push).window;
        // Only Next and Finish swap styles: the chosen one gets the default border, and the other
        // loses it.
        SendMessageW(window, BM_SETSTYLE, window == chosen ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON,
                     TRUE);
    }
    SetFocus(chosen);
}

void WizardWindow::SetLanguageItems(const std::vector<std::u16string>& displayNames) {
    SendMessageW(combo_.window, CB_RESETCONTENT, 0, 0);
    for (const std::u16string& name : displayNames) {
        SendMessageW(combo_.window, CB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(ToWide(name).c_str()));
    }
}

void WizardWindow::SelectLanguage(int index) {
    // Index -1 clears the selection.
    SendMessageW(combo_.window, CB_SETCURSEL, index, 0);
}

void WizardWindow::SetProgress(int position) {
    SendMessageW(progress_.window, PBM_SETPOS, static_cast<WPARAM>(position), 0);
}

void WizardWindow::ProcessPendingMessages() { PumpWaitingMessages(); }

void WizardWindow::PlaceBackground(int left, int top, int width, int height) {
    if (!background_) return;
    MoveWindow(background_, left, top, width, height, TRUE);
    RedrawWindow(background_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void WizardWindow::ShowError(const std::u16string& text) {
    ShowErrorBox(Handle(), appTitle_, text);
}

bool WizardWindow::AskYesNo(const std::u16string& text, const std::u16string& caption) {
    return ShowMessageBox(Handle(), caption, text, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) ==
           IDYES;
}

// When the loop reads WM_QUIT, GetMessageW returns 0 and RunLoop ends.
void WizardWindow::PostQuit() { PostMessageW(Handle(), WM_QUIT, 0, 0); }

void WizardWindow::PostClose() { PostMessageW(Handle(), WM_CLOSE, 0, 0); }

void WizardWindow::CloseMainWindow() {
    // Closing the background, the main window, is what ends the program.
    if (background_) PostMessageW(background_, WM_CLOSE, 0, 0);
}

void WizardWindow::OnCommand(int id, int code) {
    if (!form_) return;
    // Enter with no default button arrives as IDOK and is treated as a click on the chosen default
    // button.
    if (id == IDOK) id = defaultId_;
    switch (id) {
        case kNextId:
            if (code == BN_CLICKED) form_->NextBitBtnClick();
            break;
        case kBackId:
            if (code == BN_CLICKED) form_->BackBitBtnClick();
            break;
        case kFinishId:
            if (code == BN_CLICKED) {
                // Finish passes along whether Reboot is checked.
                form_->FinishBitBtnClick(IsDlgButtonChecked(Handle(), kRebootId) == BST_CHECKED);
            }
            break;
        case kCancelId:
        // IDCANCEL is what Escape sends through IsDialogMessageW, so it acts like the Cancel
        // button.
        case IDCANCEL:
            if (code == BN_CLICKED) form_->CancelBitBtnClick();
            break;
        case kComboId:
            if (code == CBN_SELCHANGE) {
                // CB_GETCURSEL gives -1 when nothing is selected.
                form_->ComboBoxChange(
                    static_cast<int>(SendMessageW(combo_.window, CB_GETCURSEL, 0, 0)));
            }
            break;
    }
}

LRESULT WizardWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case kWmSetupProgress:
        case kWmSetupFinished:
            if (form_) form_->OnSetupMessage({message, static_cast<uint32_t>(wParam)});
            // break rather than return, so these messages also reach DefaultHandling after the
            // form.
            break;
        case WM_COMMAND:
            OnCommand(LOWORD(wParam), HIWORD(wParam));
            return 0;
        case DM_GETDEFID:
            return MAKELRESULT(defaultId_, DC_HASDEFID);
        case WM_CTLCOLORSTATIC: {
            HDC dc = reinterpret_cast<HDC>(wParam);
            SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
            for (const Control& control : controls_) {
                // Only named controls are searched for a colour, and CLR_INVALID marks none. The
                // returned brush fills the static control's background with the face colour.
                if (control.window == reinterpret_cast<HWND>(lParam) &&
                    control.color != CLR_INVALID) {
                    SetTextColor(dc, control.color);
                }
            }
            return reinterpret_cast<LRESULT>(face_.get());
        }
        case WM_ERASEBKGND: {
            RECT client;
            GetClientRect(Handle(), &client);
            FillRect(reinterpret_cast<HDC>(wParam), &client, face_.get());
            // The notebook's lower edge, above the buttons.
            const int edgeTop = scale_.Edge(kNotebookHeight);
            // A strip 2 pixels high at the scaled notebook height, whose top edge is drawn etched.
            RECT edge{0, edgeTop, client.right, edgeTop + 2};
            DrawEdge(reinterpret_cast<HDC>(wParam), &edge, EDGE_ETCHED, BF_TOP);
            return 1;
        }
        case WM_DPICHANGED: {
            const RECT& suggested = *reinterpret_cast<const RECT*>(lParam);
            SetWindowPos(Handle(), nullptr, suggested.left, suggested.top,
                         suggested.right - suggested.left, suggested.bottom - suggested.top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            ApplyDensity();
            TraceLayout();
            return 0;
        }
        case WM_SYSCOMMAND:
            // The close box cancels as the Cancel button does, while there is one.
            if ((wParam & 0xFFF0) == SC_CLOSE && form_ &&
                IsWindowEnabled(At(WizardControl::kCancelBitBtn).window)) {
                form_->CancelBitBtnClick();
                return 0;
            }
            break;
        case WM_CLOSE:
            // With a form attached, FormClose decides. Without one, the background is closed, and
            // its end stops the loop.
            if (form_) {
                form_->FormClose();
                return 0;
            }
            PostMessageW(background_, WM_CLOSE, 0, 0);
            return 0;
    }
    return DefaultHandling(message, wParam, lParam);
}

}  // namespace tonedeck
