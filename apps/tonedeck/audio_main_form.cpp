/*
 * The main panel window ties the panel controller to Windows. Construct runs a fixed order:
 * configuration, the single-instance claim, windows, panel, hooks, hotkeys and app profiles,
 * ending in the tray. Mouse, key, timer, menu, device, wave and reader input all reach the panel
 * through ToPanel, which queues it on the panel's input runner and drops it once constructed_ is
 * false. state_ moves between Shown, Minimized, InTray and Ending. The hidden application window's
 * events, the tray icon and the popup menu drive those moves. Sizes from the skin are model units,
 * converted to and from device pixels at the window's DPI.
 */
#include "apps/tonedeck/audio_main_form.h"

// clang-format off
#include <windows.h>
#include <windowsx.h>
// clang-format on

#include <optional>

#include "apps/tonedeck/instance_lock.h"
#include "apps/tonedeck/panel_keys.h"
#include "apps/tonedeck/support_report_program.h"
#include "apps/tonedeck/window_ids.h"
#include "common/shared_names.h"
#include "panel/device/device_presence.h"
#include "panel/window/single_instance.h"
#include "panel/window/tray_actions.h"
#include "panel/window/window_texts.h"
#include "platform/win32/gdi_handles.h"
#include "platform/win32/wide.h"
#include "platform/win32/win32_errors.h"
#include "platform/win32/win32_system_info.h"
#include "tonedeck_resources.h"

namespace tonedeck {

namespace {

// The client size before a skin sets its own; it also fixes where the window is first centred.
constexpr int kClientWidth = 800;
constexpr int kClientHeight = 500;
constexpr DWORD kMainStyle = WS_POPUP | WS_CLIPCHILDREN;

constexpr UINT kTrayIconId = 1;
// Private messages in the WM_APP range. The report and failure messages are posted so that their
// boxes appear from the message loop rather than in the middle of start-up or painting.
constexpr UINT kTrayCallbackMessage = WM_APP + 1;
constexpr UINT kHotkeyReportMessage = WM_APP + 2;
constexpr UINT kPictureFailureMessage = WM_APP + 3;
constexpr UINT kRotationTickMs = 20;
// Window-move system command that moves as if the caption were dragged.
constexpr WPARAM kMoveByCaption = 0xF012;

UniqueIcon LoadIconFile(const std::u16string& path, int size) {
    return UniqueIcon(static_cast<HICON>(
        LoadImageW(nullptr, ToWide(path).c_str(), IMAGE_ICON, size, size, LR_LOADFROMFILE)));
}

UniqueIcon LoadBuiltInIcon(int size) {
    return UniqueIcon(static_cast<HICON>(LoadImageW(
        GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_TONEDECK), IMAGE_ICON, size, size, 0)));
}

// The menu is emptied and rebuilt. Item i gets id firstId + i, and items beyond kMenuIdRange are
// left out, so OnMenuCommand recovers the index by subtraction.
void FillMenu(HMENU menu, const std::vector<MenuItem>& items, UINT firstId) {
    while (GetMenuItemCount(menu) > 0) DeleteMenu(menu, 0, MF_BYPOSITION);
    for (std::size_t i = 0; i < items.size() && i < kMenuIdRange; ++i) {
        const UINT flags = MF_STRING | (items[i].checked ? MF_CHECKED : MF_UNCHECKED);
        AppendMenuW(menu, flags, firstId + static_cast<UINT>(i), ToWide(items[i].caption).c_str());
    }
}

// The caption is read into a 512-character buffer; a longer one is cut short.
std::u16string MenuCaption(HMENU menu, UINT id) {
    wchar_t text[512] = {};
    GetMenuStringW(menu, id, text, static_cast<int>(std::size(text)), MF_BYCOMMAND);
    return FromWide(text);
}

InputKind TimerInput(WPARAM id) { return InputKind::Timer(static_cast<int>(id)); }

// Tray callbacks other than these give no event and are ignored.
std::optional<TrayEvent> TrayEventOf(UINT message) {
    switch (message) {
        case WM_MOUSEMOVE:
            return TrayEvent::Move;
        case WM_LBUTTONDOWN:
            return TrayEvent::LeftDown;
        case WM_LBUTTONUP:
            return TrayEvent::LeftUp;
        case WM_LBUTTONDBLCLK:
            return TrayEvent::LeftDoubleClick;
        case WM_RBUTTONDOWN:
            return TrayEvent::RightDown;
        case WM_RBUTTONUP:
            return TrayEvent::RightUp;
        case WM_RBUTTONDBLCLK:
            return TrayEvent::RightDoubleClick;
        case WM_MBUTTONDOWN:
            return TrayEvent::MiddleDown;
        case WM_MBUTTONUP:
            return TrayEvent::MiddleUp;
        case WM_MBUTTONDBLCLK:
            return TrayEvent::MiddleDoubleClick;
        case NIN_SELECT:
            return TrayEvent::Select;
        case NIN_KEYSELECT:
            return TrayEvent::KeySelect;
        case WM_CONTEXTMENU:
            return TrayEvent::ContextMenu;
        default:
            return std::nullopt;
    }
}

}  // namespace

TAudioMainForm::TAudioMainForm(Application& application, ProfileStore& profiles, SystemInfo& system,
                               DeviceSide& devices)
    : application_(application),
      profiles_(profiles),
      system_(system),
      devices_(devices),
      trayIcon_(kTrayIconId, kTrayCallbackMessage),
      rotationTimer_(kRotationTimerId, kRotationTickMs),
      presencePollTimer_(kPresencePollTimerId, kPresencePollMs) {}

TAudioMainForm::~TAudioMainForm() {
    // The filter goes first so no message reaches the members while they are torn down. The main
    // window is destroyed before the application window that owns it.
    application_.SetMessageFilter(nullptr);
    trayIcon_.Remove();
    DestroyHandle();
    application_.DestroyWindowHandle();
}

// Returns false only when another copy already runs; that copy has then been asked to come
// forward.
bool TAudioMainForm::Construct() {
    ComputeAppDir();
    RegisterExitMessage();
    ClassifyWindowsVersion();
    LoadConfiguration();
    // Settings and device state get their initial values here once they exist.
    // A second copy must leave before it touches the device or any file.
    if (!ClaimSingleInstance()) return false;
    CreateComponents();
    ConstructPanel();
    InstallMessageHook();
    RegisterHotkeys();
    StartAppProfiles();
    // The program starts in the tray, not on screen.
    HideToTray();
    UpdateAccessible();
    return true;
}

void TAudioMainForm::CreateAboutForm() { about_.Create(Handle()); }

void TAudioMainForm::ComputeAppDir() { appDir_ = SplitProgramPath(ModuleFilePath()).second; }

void TAudioMainForm::RegisterExitMessage() {
    exitMessage_ = RegisterWindowMessageW(kExitMessageNameWide);
    if (!exitMessage_) ThrowLastError("RegisterWindowMessageW");
}

void TAudioMainForm::ClassifyWindowsVersion() { osClass_ = GetOsClass(system_); }

void TAudioMainForm::LoadConfiguration() {
    LoadAudioConfig(kAudioConfigFileName, ModuleFilePath(), ConfigReader::ControlPanel, profiles_,
                    system_, audioConfig_);
}

bool TAudioMainForm::ClaimSingleInstance() {
    const std::u16string title = ApplicationTitle(audioConfig_);
    const LockOutcome lock = CreateInstanceLock(title);
    // The window search runs only when the lock could not be created; AnotherInstanceRuns weighs
    // both results.
    const bool windowFound = lock == LockOutcome::Failed && RunningInstanceFound(title);
    if (!AnotherInstanceRuns(lock, windowFound)) return true;
    ActivateRunningInstance(title);
    return false;
}

void TAudioMainForm::CreateComponents() {
    // The application window comes first because it is the main window's owner. The panel is built
    // after the main window because the wave input is attached to that window.
    application_.CreateWindowHandle(*this);
    CreateMainWindow();
    dialogs_.SetOwner(Handle());
    WaveInput& wave = devices_.AttachWindow(Handle());
    panel_ = std::make_unique<PanelController>(
        PanelPorts{profiles_, files_, system_, pictures_, *this, devices_.audio(), wave, dialogs_,
                   *this, clock_, devices_.hidBus(), devices_.io(), devices_.deviceTree(),
                   devices_.registry(), devices_.services()},
        audioConfig_, osClass_);
    CreateAccessibleWindow();
    BuildPopupMenu();
    // The built-in icon lets the tray icon be added before the configured icons are loaded.
    smallIcon_ = LoadBuiltInIcon(GetSystemMetrics(SM_CXSMICON));
    trayIcon_.SetIcon(smallIcon_.get());
    TrayIcon::AcceptTaskbarCreated(Handle());
    AddTrayIcon();
    presencePollTimer_.Start(Handle());
}

void TAudioMainForm::StartRotationTimer() {
    if (Handle()) rotationTimer_.Start(Handle());
}

void TAudioMainForm::StopRotationTimer() { rotationTimer_.Stop(); }

void TAudioMainForm::StartPresencePoll() {
    if (Handle()) presencePollTimer_.Start(Handle());
}

void TAudioMainForm::StopPresencePoll() { presencePollTimer_.Stop(); }

void TAudioMainForm::SetUpIconsHintAndTitle() {
    LoadIcons();
    SetTrayHint();
    SetApplicationTitle();
}

void TAudioMainForm::LoadIcons() {
    const std::u16string path = ProgramIconPath(audioConfig_);
    const int large = GetSystemMetrics(SM_CXICON);
    const int small = GetSystemMetrics(SM_CXSMICON);
    // A missing or unreadable icon file costs the configured look, not the start.
    UniqueIcon programIcon = LoadIconFile(path, large);
    UniqueIcon smallIcon = LoadIconFile(path, small);
    // When either size fails to load, both fall back together, so the large and small icons always
    // match.
    if (!programIcon || !smallIcon) {
        programIcon = LoadBuiltInIcon(large);
        smallIcon = LoadBuiltInIcon(small);
    }
    // The tray and the windows let go of the old icons before they are destroyed.
    trayIcon_.SetIcon(smallIcon.get());
    application_.SetIcons(programIcon.get(), smallIcon.get());
    SendMessageW(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(programIcon.get()));
    SendMessageW(Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon.get()));
    // The old icons are destroyed here, by the move, only after the tray and both windows have
    // taken the new ones.
    programIcon_ = std::move(programIcon);
    smallIcon_ = std::move(smallIcon);
}

void TAudioMainForm::SetTrayHint() { trayIcon_.SetTip(ReadTrayHint(profiles_, audioConfig_)); }

void TAudioMainForm::SetApplicationTitle() {
    application_.SetTitle(ApplicationTitle(audioConfig_));
}

void TAudioMainForm::ConstructPanel() {
    pictures_.BeginSkinApplication();
    panel_->Construct();
    // Set only after the panel is built: until then ToPanel, OnKeyDown and the other handlers drop
    // their input.
    constructed_ = true;
    FillLanguageAndSkinMenus();
}

void TAudioMainForm::RegisterDeviceNotifications() { devices_.RegisterNotifications(); }

void TAudioMainForm::InstallMessageHook() {
    application_.SetMessageFilter([this](const MSG& message) { OnProgramMessage(message); });
}

void TAudioMainForm::RegisterHotkeys() {
    hotkeyReport_ = quick_.RegisterHotkeys(Handle(), *panel_);
    // Shown from the message loop, after the start-up has put the panel into the tray.
    if (!hotkeyReport_.empty()) PostMessageW(Handle(), kHotkeyReportMessage, 0, 0);
}

void TAudioMainForm::StartAppProfiles() {
    appProfiles_ = std::make_unique<AppProfileControl>(
        AppProfileControl::Shell{Handle(), files_, trayIcon_,
                                 [this] { return application_.MessageCaption(); },
                                 [this](const std::u16string& text) { ShowFileNotice(text); },
                                 [this] { return MessageOwner(); }},
        *panel_);
    appProfiles_->Start();
}

void TAudioMainForm::CreateMainWindow() {
    // The window is centred by its outer size, computed from the client size for its style.
    RECT bounds{0, 0, kClientWidth, kClientHeight};
    AdjustWindowRectEx(&bounds, kMainStyle, FALSE, 0);
    const int width = bounds.right - bounds.left;
    const int height = bounds.bottom - bounds.top;
    const int x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    const int y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;

    WindowSpec windowSpec;
    windowSpec.className = L"TAudioMainForm";
    windowSpec.caption = L"TonedeckApp";
    windowSpec.style = kMainStyle;
    windowSpec.bounds = {x, y, x + width, y + height};
    windowSpec.owner = application_.Handle();
    CreateHandle(windowSpec);
}

void TAudioMainForm::FillLanguageAndSkinMenus() {
    FillMenu(languageMenu_, panel_->Window().LanguageMenu(), kLanguageMenuFirstId);
    FillMenu(skinMenu_, panel_->Window().SkinMenu(), kSkinMenuFirstId);
}

void TAudioMainForm::BuildPopupMenu() {
    popupMenu_.reset(CreatePopupMenu());
    if (!popupMenu_) ThrowLastError("CreatePopupMenu");
    UniqueMenu languageMenu(CreatePopupMenu());
    UniqueMenu skinMenu(CreatePopupMenu());
    if (!languageMenu || !skinMenu) ThrowLastError("CreatePopupMenu");
    // The raw handles are kept for refilling the menus; ownership of the sub-menus passes to
    // quick_.
    languageMenu_ = languageMenu.get();
    skinMenu_ = skinMenu.get();
    quick_.BuildMenuFrame(
        popupMenu_.get(), std::move(languageMenu), std::move(skinMenu),
        {kOpenMenuId, kSupportReportMenuId, kNewDevicesStartMenuId, kCloseMenuId});
}

LRESULT TAudioMainForm::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // After every message the devices see the current controls, and once the panel exists it gets
    // AfterEvent, whichever branch handled the message.
    const LRESULT result = HandleFormMessage(message, wParam, lParam);
    devices_.MessageHandled(panel_ ? &panel_->Window().Controls() : nullptr);
    if (constructed_) panel_->AfterEvent();
    return result;
}

LRESULT TAudioMainForm::HandleFormMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (LRESULT answer = 0;
        accessible_ && accessible_->HandleMessage(message, wParam, lParam, answer)) {
        return answer;
    }
    if (devices_.TakeMessage(message, wParam, lParam, *this)) {
        // WM_DEVICECHANGE answers TRUE, which grants any request the device layer took.
        return message == WM_DEVICECHANGE ? TRUE : 0;
    }
    if (message == exitMessage_) {
        // The handle is saved because OnExitMessage sends WM_CLOSE, which destroys the window
        // before the default handling runs.
        HWND self = Handle();
        OnExitMessage();
        return DefWindowProcW(self, message, wParam, lParam);
    }
    if (message == TrayIcon::TaskbarCreatedMessage()) {
        // The taskbar was recreated and dropped the icon; it is added again unless the program is
        // ending.
        if (state_ != FormState::Ending) AddTrayIcon();
        return 0;
    }
    switch (message) {
        case kTrayCallbackMessage:
            OnTrayCallback(wParam, lParam);
            return 0;
        case WM_HOTKEY:
            ToPanel(InputKind::Command(), [this, wParam] {
                if (quick_.OnHotkey(wParam, *panel_)) Redraw();
            });
            return 0;
        case kHotkeyReportMessage:
            ShowWarning(hotkeyReport_);
            return 0;
        case kPictureFailureMessage:
            ShowError(pictureFailure_);
            return 0;
        case WM_COPYDATA:
            return OnCommandMessage(reinterpret_cast<const COPYDATASTRUCT*>(lParam));
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
            OnMouseDown(message, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            return 0;
        case WM_LBUTTONUP:
            OnLeftButtonUp(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            return 0;
        case WM_KEYDOWN:
            if (OnKeyDown(wParam, lParam)) return 0;
            break;
        case WM_COMMAND:
            // A high word of 0 marks a menu command, as opposed to an accelerator or a control
            // notification.
            if (HIWORD(wParam) == 0 && OnMenuCommand(LOWORD(wParam))) return 0;
            break;
        case WM_TIMER:
            // Each timer by its id: one that fired while the panel was busy runs once after.
            if (wParam == rotationTimer_.Id())
                ToPanel(TimerInput(wParam), [this] { RotationTimerTick(); });
            if (wParam == presencePollTimer_.Id())
                ToPanel(TimerInput(wParam), [this] { PresencePollTick(); });
            if (wParam == kSaveTimerId) {
                ToPanel(TimerInput(wParam), [this] { panel_->OnSaveTimer(); });
            }
            // AddTrayIcon kills this timer itself and sets it again if another attempt is needed.
            if (wParam == kTrayRetryTimerId) AddTrayIcon();
            if (wParam == kAppProfileTimerId && appProfiles_) {
                ToPanel(TimerInput(wParam), [this] {
                    appProfiles_->OnTimer();
                    Redraw();
                });
            }
            return 0;
        case WM_ERASEBKGND:
            // Painting is buffered over the whole window, so the background erase is skipped.
            return 1;
        case WM_PAINT:
            Paint();
            return 0;
        case WM_DPICHANGED:
            OnDpiChanged(*reinterpret_cast<const RECT*>(lParam));
            return 0;
        case WM_QUERYENDSESSION:
            // Saved already here: some shut-downs end the program before WM_ENDSESSION.
            if (constructed_) panel_->SessionEnding();
            return TRUE;
        case WM_ENDSESSION:
            // A false wParam means the session goes on, and nothing ends.
            if (wParam) EndSession();
            return 0;
        case WM_CLOSE:
            // Ending is set before the window goes, so tray re-adds and restore requests that
            // follow are ignored.
            state_ = FormState::Ending;
            trayIcon_.Remove();
            DestroyHandle();
            return 0;
        case WM_DESTROY:
            FormDestroy();
            return 0;
    }
    return DefaultHandling(message, wParam, lParam);
}

void TAudioMainForm::ReportException(const std::u16string& text) noexcept {
    application_.ShowError(text);
}

void TAudioMainForm::FormMouseDown(UINT message) {
    if (message == WM_LBUTTONDOWN) {
        // The capture taken on the press is released, because the move loop started by the system
        // command needs the mouse.
        ReleaseCapture();
        SendMessageW(Handle(), WM_SYSCOMMAND, kMoveByCaption, 0);
        application_.ProcessMessages();
    } else if (message == WM_RBUTTONDOWN) {
        Close();
    }
}

void TAudioMainForm::CloseMenuClick() { Close(); }

void TAudioMainForm::RotationTimerTick() {
    panel_->OnRotationTick();
    const SoundSettings& settings = panel_->Settings();
    // Redraws only while a rotation setting is on.
    if (settings.rotateClockwise || settings.rotateCounterclockwise) Redraw();
}

void TAudioMainForm::PresencePollTick() {
    panel_->OnPresencePoll();
    Redraw();
}

void TAudioMainForm::FormDestroy() {
    // constructed_ is cleared before OnExit, so input queued through ToPanel finds the panel ended
    // and does nothing.
    state_ = FormState::Ending;
    std::optional<std::u16string> exitFailure;
    // A start-up that failed half-way must not overwrite the last profile with its defaults.
    if (constructed_) {
        constructed_ = false;
        try {
            panel_->OnExit();
        } catch (...) {
            exitFailure = CurrentExceptionText();
        }
    }
    // The program ends whatever the exit met; the user still learns what it was.
    if (appProfiles_) appProfiles_->Stop();
    quick_.UnregisterHotkeys();
    if (accessible_) accessible_->Detach();
    trayIcon_.Remove();
    rotationTimer_.Stop();
    presencePollTimer_.Stop();
    StopSaveTimer();
    // Terminate posts the quit message. The exit failure is still shown afterwards, from the box's
    // own loop.
    application_.Terminate();
    if (exitFailure) application_.ShowError(*exitFailure);
}

void TAudioMainForm::EndSession() {
    state_ = FormState::Ending;
    // The same end as Close: the last profile, then the device back to neutral. Nobody is left
    // to read a message now; the next start shows what the last profile holds.
    if (constructed_) {
        constructed_ = false;
        try {
            panel_->OnExit();
        } catch (...) {
        }
    }
    if (appProfiles_) appProfiles_->Stop();
    quick_.UnregisterHotkeys();
    trayIcon_.Remove();
}

void TAudioMainForm::StartSaveTimer(uint32_t delayMs) {
    if (!Handle()) return;
    // Only a timer that SetTimer accepted is killed later.
    saveTimerSet_ = SetTimer(Handle(), kSaveTimerId, delayMs, nullptr) != 0;
}

void TAudioMainForm::StopSaveTimer() {
    if (saveTimerSet_) KillTimer(Handle(), kSaveTimerId);
    saveTimerSet_ = false;
}

void TAudioMainForm::ShowFileNotice(const std::u16string& text) {
    // While notices are being held they are only collected. Otherwise they appear as a box when
    // the window shows, or as a tray notification when it does not.
    if (heldNotices_) {
        heldNotices_->push_back(text);
    } else if (state_ == FormState::Shown) {
        ShowError(text);
    } else {
        trayIcon_.ShowNotification(application_.MessageCaption(), text);
    }
}

void TAudioMainForm::AddTrayIcon() {
    KillTimer(Handle(), kTrayRetryTimerId);
    // Attempted decides from the add result whether the icon is done, should be tried again on a
    // timer, or should give way to the window.
    switch (trayRetries_.Attempted(trayIcon_.Add(Handle()))) {
        case TrayAddRetries::Next::Done:
            break;
        case TrayAddRetries::Next::AskAgain:
            // If the retry timer cannot be set, the code falls through to showing the window.
            if (SetTimer(Handle(), kTrayRetryTimerId, TrayAddRetries::kIntervalMs, nullptr)) break;
            [[fallthrough]];
        case TrayAddRetries::Next::ShowWindow:
            // Without an icon the window is the only way to the program.
            RestoreFromTray();
            break;
    }
}

void TAudioMainForm::OnTrayCallback(WPARAM wParam, LPARAM lParam) {
    const TrayIcon::Callback callback = trayIcon_.Read(wParam, lParam);
    const auto event = TrayEventOf(callback.event);
    if (!event) return;
    // Whether the event restores, opens the menu or does nothing also depends on the tray icon's
    // version 4 behaviour.
    switch (TrayActionFor(*event, trayIcon_.Version4())) {
        case TrayAction::Restore:
            RestoreFromTray();
            break;
        case TrayAction::OpenMenu:
            ShowPopupMenu(callback.anchor);
            break;
        case TrayAction::None:
            break;
    }
}

void TAudioMainForm::OnExitMessage() {
    // The sender ignores the answer; giving it at once lets its broadcast go on to the other
    // windows while this one takes its time to save and put the device back.
    if (InSendMessage()) ReplyMessage(0);
    // The send returns only after WM_CLOSE has been handled and the window destroyed.
    SendMessageW(Handle(), WM_CLOSE, 0, 0);
}

void TAudioMainForm::Paint() {
    if (panel_) {
        std::optional<RECT> focus;
        if (const auto mark = panel_->FocusMark()) {
            const Rect& place = mark->place;
            // The mark's width and height become right and bottom edges, so {10, 20, 30, 40} gives
            // {10, 20, 40, 60}.
            focus = RECT{place.left, place.top, place.left + place.width, place.top + place.height};
        }
        PaintWindowBuffered(Handle(), painter_, panel_->Window().Controls(), focus);
        // Told after the paint: a message box inside it would paint into it again.
        if (auto failure = pictures_.TakeDecodeFailure()) {
            pictureFailure_ = std::move(*failure);
            PostMessageW(Handle(), kPictureFailureMessage, 0, 0);
        }
        return;
    }
    PaintCycle paint(Handle());
    FillRect(paint.dc(), &paint.area(), GetSysColorBrush(COLOR_BTNFACE));
}

bool TAudioMainForm::OnKeyDown(WPARAM virtualKey, LPARAM keyData) {
    // Returns true only for keys the panel knows, so other keys still reach the default handling.
    if (!constructed_) return false;
    const auto key = PanelKeyOf(virtualKey);
    if (!key) return false;
    ToPanel(InputKind::Command(), [this, key = *key, modifiers = KeyModifiersOf(keyData)] {
        if (panel_->KeyDown(key, modifiers)) Redraw();
    });
    return true;
}

void TAudioMainForm::Redraw() {
    if (Handle()) InvalidateRect(Handle(), nullptr, FALSE);
    UpdateAccessible();
}

void TAudioMainForm::CreateAccessibleWindow() {
    // A request can arrive inside any pump, a modal box's included: it waits for its turn.
    auto inTurn = [this](bool (PanelController::*act)(PanelController::ReaderRequest)) {
        // Each callback looks up the request at the moment it arrives, then queues the action. The
        // panel redraws if the press or focus changed it.
        return [this, act](std::size_t index) {
            if (!constructed_) return;
            if (const auto request = panel_->ReaderRequestAt(index)) {
                ToPanel(InputKind::Command(), [this, act, request = *request] {
                    if ((panel_.get()->*act)(request)) Redraw();
                });
            }
        };
    };
    accessible_ = std::make_unique<AccessibleWindow>(
        Handle(), AccessibleWindow::Requests{inTurn(&PanelController::PressAccessible),
                                             inTurn(&PanelController::FocusAccessible)});
}

void TAudioMainForm::ToPanel(InputKind kind, std::function<void()> input) {
    // Input that arrives before construction is dropped instead of queued.
    if (!constructed_) return;
    // What waited may find the panel ended: the program closed in the meantime.
    panel_->Inputs().Run(kind, [this, input = std::move(input)] {
        if (constructed_) input();
    });
}

void TAudioMainForm::UpdateAccessible() {
    if (accessible_ && constructed_) accessible_->Update(panel_->AccessibleControls());
}

Point TAudioMainForm::ToModel(POINT pixels) const {
    // Device pixels go to model units at the window's current DPI.
    const DisplayScale scale = Scale();
    return {scale.ToModel(pixels.x), scale.ToModel(pixels.y)};
}

DisplayScale TAudioMainForm::Scale() const { return DisplayScale(WindowDpi(Handle())); }

void TAudioMainForm::OnDpiChanged(const RECT& suggested) {
    // The window keeps its place as Windows suggests it; sizes and outline follow the new
    // density from the 96-dpi sizes the skin gave.
    SetWindowPos(Handle(), nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    // The region and client size are rebuilt from the stored model-unit data, because their device
    // sizes change with the DPI.
    if (!regionData_.empty()) SetWindowRegion(regionData_);
    if (clientSize_.cx > 0) SetClientSize(clientSize_.cx, clientSize_.cy);
    Redraw();
}

void TAudioMainForm::OnMouseDown(UINT message, POINT client) {
    // Presses before construction are ignored and take no capture.
    if (!constructed_) return;
    // The pressed control keeps the mouse until the button comes up, wherever that happens.
    if (message == WM_LBUTTONDOWN) SetCapture(Handle());
    ToPanel(InputKind::Event(), [this, message, point = ToModel(client)] {
        FormMouseAction action = FormMouseAction::kNone;
        if (message == WM_LBUTTONDOWN) {
            action = panel_->LeftButtonDown(point);
        } else if (message == WM_RBUTTONDOWN) {
            action = panel_->RightButtonDown(point);
        }
        Redraw();
        if (action == FormMouseAction::kNone) return;
        // The window's move is a loop of its own, and the close ends the panel: other input
        // need not wait for either.
        panel_->Inputs().PanelWorkDone();
        FormMouseDown(action == FormMouseAction::kDragWindow ? WM_LBUTTONDOWN : WM_RBUTTONDOWN);
    });
}

void TAudioMainForm::OnLeftButtonUp(POINT client) {
    if (GetCapture() == Handle()) ReleaseCapture();
    ToPanel(InputKind::Event(), [this, point = ToModel(client)] {
        panel_->LeftButtonUp(point);
        Redraw();
    });
}

void TAudioMainForm::OnProgramMessage(const MSG& message) {
    // Sees messages for every window of the program, before they are dispatched. message.pt is in
    // screen coordinates.
    if (!constructed_) return;
    switch (message.message) {
        case WM_MOUSEMOVE:
            ToPanel(InputKind::Event(), [this, screen = ToModel(message.pt)] {
                if (!panel_->Window().Dragging()) return;
                panel_->HookMove(screen);
                Redraw();
            });
            break;
        case WM_LBUTTONDOWN: {
            // Only presses on the main window reach its sliders: a press in another window
            // of the program would otherwise grab whatever knob lies behind it.
            if (message.hwnd != Handle() && !IsChild(Handle(), message.hwnd)) return;
            POINT client = message.pt;
            ScreenToClient(Handle(), &client);
            ToPanel(InputKind::Event(), [this, screen = ToModel(message.pt), at = ToModel(client)] {
                panel_->HookLeftPress(screen, at);
                Redraw();
            });
            break;
        }
        case WM_LBUTTONUP:
            ToPanel(InputKind::Event(), [this] {
                // The redraw check comes before the release, while Dragging still reports the drag
                // that is ending.
                if (panel_->Window().Dragging()) Redraw();
                panel_->HookLeftRelease();
            });
            break;
    }
}

bool TAudioMainForm::OnMenuCommand(UINT id) {
    // Before construction only Close is honoured; any other command goes on to the default
    // handling.
    if (!constructed_) {
        if (id != kCloseMenuId) return false;
        CloseMenuClick();
        return true;
    }
    if (id == kOpenMenuId) {
        RestoreFromTray();
        return true;
    }
    if (id == kSupportReportMenuId) {
        ToPanel(InputKind::Command(), [this] {
            OfferSupportReport(MessageOwner(), application_.MessageCaption(),
                               panel_->CurrentQuickTexts(),
                               PanelSupportReport(*panel_, audioConfig_, system_, files_, devices_,
                                                  quick_.HotkeyResults()));
        });
        return true;
    }
    if (id == kNewDevicesStartMenuId) {
        ToPanel(InputKind::Command(), [this] {
            panel_->SetNewDevicesStartFromCurrent(!panel_->NewDevicesStartFromCurrent());
        });
        return true;
    }
    const bool language = id >= kLanguageMenuFirstId && id < kLanguageMenuFirstId + kMenuIdRange;
    const bool skin = id >= kSkinMenuFirstId && id < kSkinMenuFirstId + kMenuIdRange;
    // App-profile ids are checked before the general branch, which would otherwise reject them.
    if (AppProfileControl::OwnsMenuCommand(id)) {
        ToPanel(InputKind::Command(), [this, id] {
            if (appProfiles_) appProfiles_->OnMenuCommand(id);
            Redraw();
        });
        return true;
    }
    if (id != kCloseMenuId && !language && !skin && !QuickControl::OwnsMenuCommand(id)) {
        return false;
    }
    // The caption as the user picked it: the menu may be filled again before the command runs.
    const std::u16string shown = skin ? MenuCaption(skinMenu_, id) : std::u16string();
    ToPanel(InputKind::Command(), [this, id, language, skin, shown] {
        if (id == kCloseMenuId) {
            CloseMenuClick();
            return;
        }
        if (language) {
            panel_->LanguageMenuClick(id - kLanguageMenuFirstId);
        } else if (skin) {
            // Skin pictures are prepared before the change, and their pixels are freed again if
            // the window is hidden.
            pictures_.BeginSkinApplication();
            panel_->SkinMenuClick(id - kSkinMenuFirstId, shown);
            ReleasePicturesWhileHidden();
        } else {
            quick_.OnMenuCommand(id, *panel_);
        }
        // Both menus are refilled, since a language change renames their items and a skin change
        // moves the checks.
        FillLanguageAndSkinMenus();
        Redraw();
    });
    return true;
}

void TAudioMainForm::DeliverDeviceChange(const DeviceChange& change) {
    ToPanel(InputKind::Event(), [this, change] {
        panel_->OnDeviceChange(change);
        Redraw();
    });
}

void TAudioMainForm::DeliverWaveData(const WaveCompletion& completion) {
    ToPanel(InputKind::Event(), [this, completion] {
        panel_->OnWaveData(completion);
        Redraw();
    });
}

void TAudioMainForm::HideToTray() {
    state_ = FormState::InTray;
    ShowWindow(Handle(), SW_HIDE);
    ReleasePicturesWhileHidden();
    HWND app = application_.Handle();
    // Minimised and hidden: no taskbar entry, and a second copy can restore it.
    if (!IsIconic(app)) ShowWindow(app, SW_SHOWMINNOACTIVE);
    ShowWindow(app, SW_HIDE);
}

void TAudioMainForm::ReleasePicturesWhileHidden() {
    // The decoded skin is most of the panel's memory; the first paint after showing decodes it.
    if (state_ != FormState::Shown) pictures_.ReleasePixels();
}

void TAudioMainForm::RestoreFromTray() {
    // An ending program does not come back on screen.
    if (state_ == FormState::Ending) return;
    state_ = FormState::Shown;
    if (!shownOnce_) {
        // Centred on the screen at its first showing, at the size the skin gave it.
        shownOnce_ = true;
        RECT bounds;
        GetWindowRect(Handle(), &bounds);
        const int width = bounds.right - bounds.left;
        const int height = bounds.bottom - bounds.top;
        SetWindowPos(Handle(), nullptr, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                     (GetSystemMetrics(SM_CYSCREEN) - height) / 2, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // Restoring the application window brings back the taskbar entry along with the main window.
    ShowWindow(application_.Handle(), SW_RESTORE);
    ShowWindow(Handle(), SW_SHOW);
    SetForegroundWindow(Handle());
    // The keys go to the window that shows, not to the hidden application window.
    SetFocus(Handle());
}

void TAudioMainForm::ShowPopupMenu(std::optional<POINT> anchor) {
    POINT at;
    if (anchor) {
        at = *anchor;
    } else {
        GetCursorPos(&at);
    }
    // Without the foreground the menu would stay open when the user clicks elsewhere.
    SetForegroundWindow(Handle());
    if (constructed_) {
        // The app-profile block comes out before quick_ refills the menu by position, then goes
        // back in above the support-report item.
        if (appProfiles_) appProfiles_->RemoveMenuItems(popupMenu_.get());
        quick_.RefreshMenu(popupMenu_.get(), *panel_);
        if (appProfiles_) appProfiles_->InsertMenuItems(popupMenu_.get(), kSupportReportMenuId);
    }
    // Follows the system's menu-drop alignment setting.
    const UINT align = GetSystemMetrics(SM_MENUDROPALIGNMENT) ? TPM_RIGHTALIGN : TPM_LEFTALIGN;
    TrackPopupMenu(popupMenu_.get(), TPM_RIGHTBUTTON | align, at.x, at.y, 0, Handle(), nullptr);
    // Lets the menu close when the user clicks elsewhere next time.
    PostMessageW(Handle(), WM_NULL, 0, 0);
}

void TAudioMainForm::Close() {
    if (Handle()) SendMessageW(Handle(), WM_CLOSE, 0, 0);
}

void TAudioMainForm::ApplicationMinimizeRequested() {
    // The request is ignored while already in the tray or ending.
    if (state_ == FormState::Shown || state_ == FormState::Minimized) HideToTray();
}

void TAudioMainForm::ApplicationRestored() {
    if (state_ == FormState::InTray || state_ == FormState::Minimized) RestoreFromTray();
}

void TAudioMainForm::ApplicationCloseRequested() { Close(); }

void TAudioMainForm::ApplicationFocused() {
    if (state_ == FormState::Shown && Handle()) SetFocus(Handle());
}

// ---- WindowHost ----

HWND TAudioMainForm::MessageOwner() const {
    // Null while the window is hidden or absent, so boxes are then shown without an owner.
    return Handle() && IsWindowVisible(Handle()) ? Handle() : nullptr;
}

void TAudioMainForm::ShowError(const std::u16string& text) {
    ShowErrorBox(MessageOwner(), application_.MessageCaption(), text);
}

void TAudioMainForm::ShowWarning(const std::u16string& text) {
    ShowMessageBox(MessageOwner(), application_.MessageCaption(), text, MB_OK | MB_ICONWARNING);
}

void TAudioMainForm::ProcessPendingMessages() {
    // Invalidates first, so the pending messages include the repaint.
    Redraw();
    application_.ProcessMessages();
}

void TAudioMainForm::RepaintNow() {
    if (!Handle()) return;
    InvalidateRect(Handle(), nullptr, FALSE);
    UpdateWindow(Handle());
}

void TAudioMainForm::Minimize() {
    // A minimise during the end does not change the state.
    if (state_ == FormState::Ending) return;
    state_ = FormState::Minimized;
    ShowWindow(Handle(), SW_HIDE);
    ReleasePicturesWhileHidden();
    // The taskbar entry stays; restoring it brings the window back.
    ShowWindow(application_.Handle(), SW_MINIMIZE);
}

void TAudioMainForm::ShowAboutModal(const std::u16string& title) {
    // Does nothing if the about window was never created.
    if (!about_.Handle()) return;
    about_.ShowModal(Handle(), title, panel_->Window().AboutControls());
}

void TAudioMainForm::SetWindowSize(int width, int height) {
    // Width and height are model units, converted at the window's DPI.
    const DisplayScale scale = Scale();
    SetWindowPos(Handle(), nullptr, 0, 0, scale.ToDevice(width), scale.ToDevice(height),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TAudioMainForm::SetWindowRegion(const std::vector<uint8_t>& regionData) {
    regionData_ = regionData;
    // The skin's region is in 96-dpi units; Windows scales it as it creates it.
    const DisplayScale scale = Scale();
    // At 144 dpi the factor is 1.5 against the 96-dpi units. At 96 dpi the scale is the identity
    // and no transform is passed.
    const float factor = static_cast<float>(scale.dpi()) / kModelDpi;
    const XFORM transform{factor, 0, 0, factor, 0, 0};
    // Empty data gives a null region, which makes the window rectangular again.
    UniqueRegion region(regionData.empty()
                            ? nullptr
                            : ExtCreateRegion(scale.Identity() ? nullptr : &transform,
                                              static_cast<DWORD>(regionData.size()),
                                              reinterpret_cast<const RGNDATA*>(regionData.data())));
    // Data that Windows refuses leaves the window rectangular. Once set, the window owns it.
    if (SetWindowRgn(Handle(), region.get(), TRUE)) static_cast<void>(region.release());
}

void TAudioMainForm::SetClientSize(int width, int height) {
    // The model-unit size is stored so that OnDpiChanged can apply it again at a new density.
    clientSize_ = {width, height};
    const DisplayScale scale = Scale();
    RECT bounds{0, 0, scale.ToDevice(width), scale.ToDevice(height)};
    // The outer size comes from the window's current style and extended style, so the client area
    // gets the requested size.
    AdjustWindowRectEx(&bounds, static_cast<DWORD>(GetWindowLongPtrW(Handle(), GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(Handle(), GWL_EXSTYLE)));
    SetWindowPos(Handle(), nullptr, 0, 0, bounds.right - bounds.left, bounds.bottom - bounds.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Redraw();
}

TextSize TAudioMainForm::MeasureText(const std::u16string& text, const Font& font) {
    return painter_.Measure(text, font);
}

}  // namespace tonedeck
