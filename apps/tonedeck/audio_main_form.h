#pragma once
// TAudioMainForm: the control panel's main window, its tray icon, menu and timers.

// clang-format off
#include <windows.h>
#include <mmsystem.h>
// clang-format on

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "apps/tonedeck/about_form.h"
#include "apps/tonedeck/app_profile_control.h"
#include "apps/tonedeck/application.h"
#include "apps/tonedeck/device_side.h"
#include "apps/tonedeck/file_dialogs.h"
#include "apps/tonedeck/model_painter.h"
#include "apps/tonedeck/picture_cache.h"
#include "apps/tonedeck/quick_control.h"
#include "common/audio_config.h"
#include "common/system_helpers.h"
#include "panel/app/panel_controller.h"
#include "panel/window/tray_actions.h"
#include "panel/window/window_host.h"
#include "platform/win32/accessible_window.h"
#include "platform/win32/tray_icon.h"
#include "platform/win32/user_handles.h"
#include "platform/win32/win32_clock.h"
#include "platform/win32/win32_file_system.h"
#include "platform/win32/window_base.h"
#include "platform/win32/window_dpi.h"
#include "platform/win32/window_timer.h"
#include "ports/display_scale.h"
#include "ports/profile_store.h"
#include "ports/system_info.h"

namespace tonedeck {

class TAudioMainForm : public WindowBase,
                       private ApplicationEvents,
                       private WindowHost,
                       private PanelShell,
                       private DeviceEventSink {
  public:
    TAudioMainForm(Application& application, ProfileStore& profiles, SystemInfo& system,
                   DeviceSide& devices);
    ~TAudioMainForm() override;

    // Brings the window to life step by step. False when another copy runs: that copy has been
    // brought forward and nothing of this one was created.
    bool Construct();
    // The About window, hidden until it is opened; made once the main window exists.
    void CreateAboutForm();

  protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT HandleFormMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void ReportException(const std::u16string& text) noexcept override;

  private:
    enum class FormState { Constructing, InTray, Shown, Minimized, Ending };

    // Construction steps, in the order Construct runs them.
    void ComputeAppDir();
    void RegisterExitMessage();
    void ClassifyWindowsVersion();
    void LoadConfiguration();
    bool ClaimSingleInstance();
    void CreateComponents();
    void LoadIcons();
    void SetTrayHint();
    void SetApplicationTitle();
    // The panel brings settings, language, skin and device to life.
    void ConstructPanel();
    // Mouse messages of the whole program reach the sliders through this filter.
    void InstallMessageHook();
    // The user's hotkeys; what does not work is reported once the program runs.
    void RegisterHotkeys();
    // Profiles that follow the program in front.
    void StartAppProfiles();

    void CreateMainWindow();
    void BuildPopupMenu();
    void FillLanguageAndSkinMenus();

    // Event handlers.
    void FormMouseDown(UINT message);
    void CloseMenuClick();
    void RotationTimerTick();
    void PresencePollTick();
    void FormDestroy();
    // Adds the icon, or asks again later while the shell refuses it.
    void AddTrayIcon();
    void OnTrayCallback(WPARAM wParam, LPARAM lParam);
    void OnExitMessage();
    void Paint();
    // A key on the window; false leaves it to the default handling.
    bool OnKeyDown(WPARAM virtualKey, LPARAM keyData);
    // Mouse on the window itself, after the hook saw it.
    void OnMouseDown(UINT message, POINT client);
    void OnLeftButtonUp(POINT client);
    // The program-wide hook: every message of the loops, before dispatch.
    void OnProgramMessage(const MSG& message);
    bool OnMenuCommand(UINT id);
    void Redraw();
    void CreateAccessibleWindow();
    // Hands an input to the panel in its turn; it is dropped when the panel is not (or no
    // longer) there by then.
    void ToPanel(InputKind kind, std::function<void()> input);
    // Tells screen readers what changed since they were last told.
    void UpdateAccessible();
    // The window's density, and a point of its pixels (client or screen) in 96-dpi units.
    DisplayScale Scale() const;
    Point ToModel(POINT pixels) const;
    void OnDpiChanged(const RECT& suggested);

    void ReleasePicturesWhileHidden();
    void RestoreFromTray();
    // At the point the shell gives, else at the pointer.
    void ShowPopupMenu(std::optional<POINT> anchor);
    void Close();

    // ApplicationEvents
    void ApplicationMinimizeRequested() override;
    void ApplicationRestored() override;
    void ApplicationCloseRequested() override;
    void ApplicationFocused() override;
    LRESULT ApplicationCopyData(LPARAM data) override;

    // A command from "Tonedeck.exe /preset 2" and its kin (audio_main_form_command.cpp); the
    // answer tells the sender what became of it.
    LRESULT OnCommandMessage(const COPYDATASTRUCT* data);
    CommandOutcome RunCommandNow(const PanelCommand& command);

    // WindowHost
    void ShowError(const std::u16string& text) override;
    void ShowWarning(const std::u16string& text) override;
    void ProcessPendingMessages() override;
    void RepaintNow() override;
    void HideToTray() override;
    void Minimize() override;
    void ShowAboutModal(const std::u16string& title) override;
    void SetWindowSize(int width, int height) override;
    void SetWindowRegion(const std::vector<uint8_t>& regionData) override;
    void SetClientSize(int width, int height) override;
    TextSize MeasureText(const std::u16string& text, const Font& font) override;
    HWND MessageOwner() const;

    // PanelShell
    void StartRotationTimer() override;
    void StopRotationTimer() override;
    void StartPresencePoll() override;
    void StopPresencePoll() override;
    void SetUpIconsHintAndTitle() override;
    void RegisterDeviceNotifications() override;
    void StartSaveTimer(uint32_t delayMs) override;
    void StopSaveTimer() override;
    void ShowFileNotice(const std::u16string& text) override;
    // Log-off or shut-down: Windows ends the process after WM_ENDSESSION, without WM_DESTROY.
    void EndSession();

    // DeviceEventSink
    void DeliverDeviceChange(const DeviceChange& change) override;
    void DeliverWaveData(const WaveCompletion& completion) override;

    Application& application_;
    ProfileStore& profiles_;
    SystemInfo& system_;
    DeviceSide& devices_;

    std::u16string appDir_;
    UINT exitMessage_ = 0;
    OsClass osClass_ = 0;
    AudioConfig audioConfig_;
    FormState state_ = FormState::Constructing;
    bool shownOnce_ = false;

    Win32FileSystem files_;
    PictureCache pictures_{files_};
    ModelPainter painter_{pictures_};
    Win32Clock clock_;
    ProfileFileDialogs dialogs_{nullptr};
    std::unique_ptr<PanelController> panel_;
    // Set once construction has run through: only then does the end save the last profile.
    bool constructed_ = false;
    TAboutForm about_{application_, painter_};

    UniqueIcon programIcon_;
    UniqueIcon smallIcon_;
    UniqueMenu popupMenu_;
    HMENU languageMenu_ = nullptr;  // owned by popupMenu_
    HMENU skinMenu_ = nullptr;      // owned by popupMenu_
    TrayIcon trayIcon_;
    TrayAddRetries trayRetries_;
    QuickControl quick_{trayIcon_, [this] { return application_.MessageCaption(); }};
    std::u16string hotkeyReport_;
    std::u16string pictureFailure_;  // a skin picture that could not be decoded when painted
    std::unique_ptr<AppProfileControl> appProfiles_;
    // Screen readers' view of the drawn controls; made once the panel exists.
    std::unique_ptr<AccessibleWindow> accessible_;
    WindowTimer rotationTimer_;
    WindowTimer presencePollTimer_;
    bool saveTimerSet_ = false;
    // While a command runs, what the panel has to tell waits until its sender has the answer.
    std::optional<std::vector<std::u16string>> heldNotices_;
    // What the skin last asked for, in 96-dpi units, for a change of density.
    SIZE clientSize_{0, 0};
    std::vector<uint8_t> regionData_;
};

}  // namespace tonedeck
