#include "apps/tonedeck-setup/wizard_window.h"

#include <commctrl.h>

#include "platform/win32/message_pump.h"
#include "platform/win32/wide.h"
#include "platform/win32/win32_errors.h"
#include "setup/main_form.h"
#include "setup/setup_error.h"
#include "setup/wizard_layout.h"

namespace tonedeck {

namespace {

constexpr int kNotebookHeight = 113;

// The command ids the definition table gives the controls as their tags.
enum ControlId : int {
    kBackId = 101,
    kNextId,
    kFinishId,
    kCancelId,
    kComboId = 110,
    kRebootId = 120,
    kNoRebootId,
};

std::size_t IndexOf(WizardControl control) { return static_cast<std::size_t>(control); }

HFONT MakeFont(const std::wstring& name, int height) {
    LOGFONTW font{};
    font.lfHeight = height;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfQuality = DEFAULT_QUALITY;
    wcsncpy(font.lfFaceName, name.c_str(), LF_FACESIZE - 1);
    return CreateFontIndirectW(&font);
}

int PointsToPixels(int points) {
    WindowDC screen(nullptr);
    const int dpi = screen.get() ? GetDeviceCaps(screen.get(), LOGPIXELSY) : 96;
    return -MulDiv(points, dpi, 72);
}

// A colour from a language file: 0x00BBGGRR, or 0xFF000000 plus a system colour index.
COLORREF ToColor(int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    if ((bits & 0xFF000000u) == 0xFF000000u) return GetSysColor(static_cast<int>(bits & 0xFF));
    return static_cast<COLORREF>(bits & 0x00FFFFFFu);
}

std::wstring WindowText(HWND window) {
    const int length = GetWindowTextLengthW(window);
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
    formFont_.reset(MakeFont(L"Tahoma", -11));
    labelFont_.reset(MakeFont(L"Tahoma", -13));
    face_.reset(CreateSolidBrush(GetSysColor(COLOR_BTNFACE)));

    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    const DWORD exStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
    const DefinitionLine& form = WizardLayout().front();
    const int clientWidth = form.width;
    const int clientHeight = form.height;
    RECT frame{0, 0, clientWidth, clientHeight};
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    const int left = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    const int top = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;

    WindowSpec windowSpec;
    windowSpec.className = L"TMainForm";
    windowSpec.caption = ToWide(Utf8ToU16(OptionValue(form, "caption")));
    windowSpec.style = style;
    windowSpec.exStyle = exStyle;
    windowSpec.bounds = {left, top, left + width, top + height};
    windowSpec.owner = background;
    CreateHandle(windowSpec);
    // Without a window manager the frame may differ from the one asked for: the client size
    // is what counts.
    RECT client;
    GetClientRect(Handle(), &client);
    if (client.right != clientWidth || client.bottom != clientHeight) {
        SetWindowPos(Handle(), nullptr, 0, 0, width + clientWidth - client.right,
                     height + clientHeight - client.bottom, SWP_NOMOVE | SWP_NOZORDER);
    }

    for (auto line = WizardLayout().begin() + 1; line != WizardLayout().end(); ++line) {
        CreateControl(*line);
    }
    CheckRadioButton(Handle(), kRebootId, kNoRebootId, kNoRebootId);
    SendMessageW(progress_.window, PBM_SETRANGE32, 0, 100);
    SendMessageW(progress_.window, PBM_SETSTEP, 1, 0);

    for (Control& control : controls_) {
        if (control.autoSize) FitLabel(control);
    }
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
    if (!kind) throw std::invalid_argument("window definition: bad kind in: " + line.text);
    DWORD style = kind->style;
    if (HasOption(line, "disabled")) style |= WS_DISABLED;
    if (HasOption(line, "group")) style |= WS_GROUP;
    const bool progress = line.kind == "ProgressBar";
    const HFONT font = progress                               ? nullptr
                       : OptionValue(line, "font") == "label" ? labelFont_.get()
                                                              : formFont_.get();
    HWND window =
        MakeChild(kind->className, ToWide(Utf8ToU16(OptionValue(line, "caption"))).c_str(), style,
                  line.tag, line.left, line.top, line.width, line.height, font);
    const std::optional<WizardPage> page = PageOfParent(line.parent);
    Control* control = nullptr;
    if (const auto named = WizardControlNamed(line.name)) {
        control = &controls_[IndexOf(*named)];
    } else {
        control = progress ? &progress_ : &combo_;
    }
    control->window = window;
    control->page = page ? static_cast<int>(*page) : -1;
    control->wanted = !HasOption(line, "hidden");
    control->autoSize = HasOption(line, "autosize");
    control->wordWrap = HasOption(line, "wrap");
    control->fixedWidth = line.width;
}

HWND WizardWindow::MakeChild(const wchar_t* className, const wchar_t* text, DWORD style, int id,
                             int left, int top, int width, int height, HFONT font) {
    HWND child = CreateWindowExW(0, className, text, style, left, top, width, height, Handle(),
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                 GetModuleHandleW(nullptr), nullptr);
    if (child && font) SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return child;
}

void WizardWindow::Attach(TMainForm& form, int backgroundWidth, int backgroundHeight) {
    form_ = &form;
    backgroundWidth_ = backgroundWidth;
    backgroundHeight_ = backgroundHeight;
}

void WizardWindow::Show() {
    ShowWindow(Handle(), SW_SHOW);
    UpdateWindow(Handle());
    if (form_) form_->FormShow(backgroundWidth_, backgroundHeight_);
}

WizardWindow::Control& WizardWindow::At(WizardControl control) {
    return controls_[IndexOf(control)];
}

void WizardWindow::UpdateVisibility(Control& control) {
    if (!control.window) return;
    const bool onPage = control.page < 0 || control.page == page_;
    ShowWindow(control.window, onPage && control.wanted ? SW_SHOWNA : SW_HIDE);
}

// Labels size themselves to their text; a word-wrapped one keeps its width and grows down.
void WizardWindow::FitLabel(Control& control) {
    if (!control.window) return;
    const std::wstring text = WindowText(control.window);
    RECT box{0, 0, control.wordWrap ? control.fixedWidth : 4000, 0};
    {
        WindowDC dc(control.window);
        HFONT font = reinterpret_cast<HFONT>(SendMessageW(control.window, WM_GETFONT, 0, 0));
        Selection selected(dc.get(), font);
        DrawTextW(dc.get(), text.c_str(), static_cast<int>(text.size()), &box,
                  DT_CALCRECT | DT_NOPREFIX | (control.wordWrap ? DT_WORDBREAK : DT_SINGLELINE));
    }
    SetWindowPos(control.window, nullptr, 0, 0, box.right, box.bottom,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void WizardWindow::LoadIcon(const std::u16string& iconPath) {
    const std::wstring path = ToWide(iconPath);
    HICON big = static_cast<HICON>(::LoadImageW(nullptr, path.c_str(), IMAGE_ICON,
                                                GetSystemMetrics(SM_CXICON),
                                                GetSystemMetrics(SM_CYICON), LR_LOADFROMFILE));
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
    bigIcon_.reset(big);
    smallIcon_.reset(small);
}

void WizardWindow::SetAppTitle(const std::u16string& title) {
    appTitle_ = title;
    if (background_) SetWindowTextW(background_, ToWide(title).c_str());
}

void WizardWindow::SetTitle(const std::u16string& title) {
    SetWindowTextW(Handle(), ToWide(title).c_str());
}

void WizardWindow::SetCaption(WizardControl control, const std::u16string& caption) {
    Control& target = At(control);
    SetWindowTextW(target.window, ToWide(caption).c_str());
    if (target.autoSize) FitLabel(target);
}

void WizardWindow::SetVisible(WizardControl control, bool visible) {
    Control& target = At(control);
    target.wanted = visible;
    UpdateVisibility(target);
}

void WizardWindow::SetEnabled(WizardControl control, bool enabled) {
    EnableWindow(At(control).window, enabled);
}

void WizardWindow::SetLabelLook(WizardControl control, const LabelLook& look) {
    Control& target = At(control);
    if (look.fontColor) target.color = ToColor(*look.fontColor);
    if (look.fontName || look.fontSize) {
        LOGFONTW current{};
        HFONT used = reinterpret_cast<HFONT>(SendMessageW(target.window, WM_GETFONT, 0, 0));
        GetObjectW(used ? used : labelFont_.get(), sizeof(current), &current);
        const std::wstring name = look.fontName ? ToWide(*look.fontName) : current.lfFaceName;
        const int height = look.fontSize ? PointsToPixels(*look.fontSize) : current.lfHeight;
        HFONT font = MakeFont(name, height);
        if (font) {
            SendMessageW(target.window, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
            target.font.reset(font);
        }
    }
    RECT bounds;
    GetWindowRect(target.window, &bounds);
    MapWindowPoints(nullptr, Handle(), reinterpret_cast<POINT*>(&bounds), 2);
    if (look.width) target.fixedWidth = *look.width;
    if (target.autoSize && !look.width && !look.height) FitLabel(target);
    GetWindowRect(target.window, &bounds);
    MapWindowPoints(nullptr, Handle(), reinterpret_cast<POINT*>(&bounds), 2);
    const int left = look.left.value_or(bounds.left);
    const int top = look.top.value_or(bounds.top);
    const int width = look.width.value_or(bounds.right - bounds.left);
    const int height = look.height.value_or(bounds.bottom - bounds.top);
    SetWindowPos(target.window, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(target.window, nullptr, TRUE);
}

void WizardWindow::Check(WizardControl radio) {
    CheckRadioButton(Handle(), kRebootId, kNoRebootId,
                     radio == WizardControl::kRebootRadioButton ? kRebootId : kNoRebootId);
}

void WizardWindow::ShowPage(WizardPage page) {
    page_ = static_cast<int>(page);
    for (Control& control : controls_) UpdateVisibility(control);
    UpdateVisibility(combo_);
    UpdateVisibility(progress_);
}

void WizardWindow::FocusNextButton() { SetFocus(At(WizardControl::kNextBitBtn).window); }

void WizardWindow::SetLanguageItems(const std::vector<std::u16string>& displayNames) {
    SendMessageW(combo_.window, CB_RESETCONTENT, 0, 0);
    for (const std::u16string& name : displayNames) {
        SendMessageW(combo_.window, CB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(ToWide(name).c_str()));
    }
}

void WizardWindow::SelectLanguage(int index) {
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

void WizardWindow::PostQuit() { PostMessageW(Handle(), WM_QUIT, 0, 0); }

void WizardWindow::PostClose() { PostMessageW(Handle(), WM_CLOSE, 0, 0); }

void WizardWindow::CloseMainWindow() {
    if (background_) PostMessageW(background_, WM_CLOSE, 0, 0);
}

void WizardWindow::OnCommand(int id, int code) {
    if (!form_) return;
    switch (id) {
        case kNextId:
        case IDOK:
            if (code == BN_CLICKED) form_->NextBitBtnClick();
            break;
        case kBackId:
            if (code == BN_CLICKED) form_->BackBitBtnClick();
            break;
        case kFinishId:
            if (code == BN_CLICKED) {
                form_->FinishBitBtnClick(IsDlgButtonChecked(Handle(), kRebootId) == BST_CHECKED);
            }
            break;
        case kCancelId:
        case IDCANCEL:
            if (code == BN_CLICKED) form_->CancelBitBtnClick();
            break;
        case kComboId:
            if (code == CBN_SELCHANGE) {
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
            break;
        case WM_COMMAND:
            OnCommand(LOWORD(wParam), HIWORD(wParam));
            return 0;
        case WM_CTLCOLORSTATIC: {
            HDC dc = reinterpret_cast<HDC>(wParam);
            SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
            for (const Control& control : controls_) {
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
            RECT edge{0, kNotebookHeight, client.right, kNotebookHeight + 2};
            DrawEdge(reinterpret_cast<HDC>(wParam), &edge, EDGE_ETCHED, BF_TOP);
            return 1;
        }
        case WM_CLOSE:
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
