#pragma once
// TMainForm: the installer's wizard. The window thread calls the event handlers; the install
// worker runs InstallThread and reaches the window only through the InstallReporter.

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

#include "common/audio_config.h"
#include "common/device_id_mgr.h"
#include "common/shared_names.h"
#include "setup/device_setup.h"
#include "setup/install_outcome.h"
#include "setup/installed_list.h"
#include "setup/panel_start.h"
#include "setup/payload_files.h"
#include "setup/registration.h"
#include "setup/setup_labels.h"
#include "setup/setup_ports.h"
#include "setup/system_facts.h"
#include "setup/wizard_view.h"

namespace tonedeck {

inline constexpr uint32_t kServiceUserControl = 128;

// Step results.
inline constexpr uint32_t kStepDone = 0;
inline constexpr uint32_t kDriverKeyFailed = 0x80000101;
inline constexpr uint32_t kDriverPayloadMissing = 0x80000102;
inline constexpr uint32_t kDriverNotWritten = 0x80000103;
inline constexpr uint32_t kServicePayloadMissing = 0x80000201;
inline constexpr uint32_t kServiceNotWritten = 0x80000202;
inline constexpr uint32_t kServiceRunTooLong = 0x80000203;
inline constexpr uint32_t kServiceRunNotStarted = 0x80000204;
inline constexpr uint32_t kAppPayloadMissing = 0x80000301;
inline constexpr uint32_t kAppNotWritten = 0x80000302;
inline constexpr uint32_t kRunValueFailed = 0x80000303;
inline constexpr uint32_t kUninstallerPayloadMissing = 0x80000401;
inline constexpr uint32_t kUninstallerNotWritten = 0x80000402;
inline constexpr uint32_t kUpdateNotStarted = 0x80000601;
inline constexpr uint32_t kRegistrationRunWaitMs = 100000;

class TMainForm {
  public:
    // Construction: trace, system facts, configuration, icon and title, uninstall data. The
    // icon load may throw SetupError, which ends the program at its entry.
    TMainForm(const SetupPorts& ports, WizardView& view, InstallReporter& reporter,
              WorkerLauncher& launcher, const std::u16string& programPath, bool programIs64Bit);

    // Window-thread events.
    void FormShow(int backgroundWidth, int backgroundHeight);
    void ComboBoxChange(int selectedIndex);
    void NextBitBtnClick();
    void BackBitBtnClick();
    // The reboot radio button counts only where the finish page offered a restart.
    void FinishBitBtnClick(bool rebootChecked);
    // The installed panel, started as the signed-in user and never with the installer's rights.
    PanelStart StartControlPanel();
    // Asks first; the wizard ends only on Yes.
    void CancelBitBtnClick();
    void FormClose();
    // A message the worker posted (WM_SETUP_PROGRESS, WM_SETUP_FINISHED).
    void OnSetupMessage(const SetupMessage& message);

    // The worker.
    uint32_t InstallThread();
    void Install();
    [[nodiscard]] uint32_t Install_FilterDriver();
    [[nodiscard]] uint32_t Install_Service();
    [[nodiscard]] uint32_t Install_Application();
    [[nodiscard]] uint32_t Install_Uninstaller();
    [[nodiscard]] uint32_t Copy_DataFiles();
    [[nodiscard]] uint32_t Copy_UserManual();
    [[nodiscard]] uint32_t Install_KB3033929();
    // False when the package could not be written.
    [[nodiscard]] bool Copy_KB3033929();

    // Language page. The language preselected: the installation's own choice when there is one
    // already, else the package's default.
    std::u16string ReadDefaultLanguage();
    int FillLanguageList(const std::u16string& current);
    void LoadSetupLabels(const std::u16string& language);
    void ApplySetupLabels();

    const AudioConfig& config() const { return config_; }
    const SystemFacts& facts() const { return facts_; }
    const UninstallData& uninstallData() const { return uninstall_; }
    const SetupLabelTable& labels() const { return labels_; }
    // The language the wizard shows selected; the installed AudioConfig.cfg records it.
    const std::optional<std::u16string>& chosenLanguage() const { return chosenLanguage_; }
    // Where the update package waits for Windows' update installer, in the install folder:
    // only administrators can write there.
    std::u16string UpdatePackagePath() const;
    const std::vector<std::u16string>& languageFolders() const { return languageFolders_; }
    std::u16string CancelQuestion() const;
    WizardPage page() const { return page_; }
    int InstallSucceeded() const { return installSucceeded_.load(); }
    // The driver did not come up on a plugged device, or Windows' update installer ran: what
    // was installed works fully only after Windows restarts.
    bool RestartNeeded() const { return restartNeeded_.load(); }
    // The sequence stopped at a step because the reporter asked it to.
    bool InstallCancelled() const { return installCancelled_.load(); }
    // How the run stands: on the finish page, or when the program ends.
    InstallResult Result() const;
    // The wizard's exit code when it ends, by the same rule as an unattended run's, traced.
    int EndWizard(bool logFailed);

  private:
    void PostProgress(uint32_t position);
    // The step's trace line; false when a cancel ends the sequence before it.
    bool BeginStep(uint32_t step);
    void ShowInstallMessage(const std::u16string& text);
    bool ControlDeviceOpens();
    void ConfirmChoices();
    // The package's AudioConfig.cfg with the chosen language as the panel's default.
    void InstallConfigFile(PlacedPaths& placed);
    void UpdateTitle();
    std::u16string AppProgramPath() const;
    void RecordPlaced(const std::u16string& path, bool isFolder = false);
    void RecordPlaced(const PlacedPaths& placed);
    void KeepInstalledList();
    std::u16string Caption(SetupLabel label) const;
    // The caption, or the English text where the language file lacks the label.
    std::u16string Text(SetupLabel label) const;
    // What failed and what to do, for the finish page and the step's box.
    std::u16string FailureHelp() const;
    void StepFailed(uint32_t step, const std::u16string& failureText);
    void ShowFinishPage();
    DeviceSelection UsbSelection() const;

    SetupPorts ports_;
    WizardView& view_;
    InstallReporter& reporter_;
    WorkerLauncher& launcher_;
    SystemFacts facts_;
    InstallerSystemInfo system_;  // the ports' system, with the 64-bit fact
    AudioConfig config_;
    UninstallData uninstall_;
    CDeviceIdMgr usbMatcher_;
    CDeviceIdMgr hidMatcher_;
    SetupLabelTable labels_{};
    std::vector<std::u16string> languageFolders_;   // parallel to the language list
    std::optional<std::u16string> chosenLanguage_;  // one of languageFolders_
    InstalledList placed_;                          // what this run put in the install folder
    WizardPage page_ = WizardPage::kLanguage;
    std::atomic<int> installSucceeded_{0};
    std::atomic<bool> restartNeeded_{false};
    std::atomic<bool> installCancelled_{false};
    std::atomic<uint32_t> failedStep_{0};  // the step's trace number, 0 when none failed
    std::atomic<bool> driverStillActive_{false};
    bool packageRefused_ = false;  // its device groups did not load: the program ends
    bool userCancelled_ = false;
    bool restartChosen_ = false;
};

}  // namespace tonedeck
