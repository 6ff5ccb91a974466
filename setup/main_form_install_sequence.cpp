/*
 * Runs the installation on the worker thread and reports to the window only through posted
 * messages and message boxes. Install first closes running panels, cycles the device service and
 * resets matching devices, and refuses to go on while the driver's control device still opens. It
 * then runs steps 1 to 5 from a member-pointer table and steps 6 to 8 inline, each behind
 * BeginStep, which ends the run when the reporter asks to cancel. A cancel, a failed step among 1
 * to 5, and the point before step 7 each merge this run's placed paths into the installed list on
 * disk. The outcome lives in the atomics the window reads.
 */
#include "common/shared_names.h"
#include "setup/device_setup.h"
#include "setup/installed_list.h"
#include "setup/main_form.h"
#include "setup/panel_exit.h"
#include "setup/service_control.h"
#include "setup/setup_trace.h"

namespace tonedeck {

namespace {

constexpr uint32_t kFinishDelayMs = 500;
constexpr uint32_t kDeviceSettleMs = 1000;

// The code matches the high bit of the step results, so step 3 gives "(Code = " +
// FormatCode(0x80000003) + ")".
std::u16string StepCode(uint32_t step) {
    return u"(Code = " + FormatCode(0x80000000u + step) + u")";
}

}  // namespace

// Only paths under the install folder are kept, stored relative to it; a path RelativeToFolder
// cannot place there is dropped without a trace.
void TMainForm::RecordPlaced(const std::u16string& path, bool isFolder) {
    const auto relative = RelativeToFolder(config_.InstallFolderPath, path);
    if (!relative) return;
    (isFolder ? placed_.folders : placed_.files).push_back(*relative);
}

void TMainForm::RecordPlaced(const PlacedPaths& placed) {
    for (const auto& folder : placed.folders) RecordPlaced(folder, true);
    for (const auto& file : placed.files) RecordPlaced(file);
}

// What an earlier installation listed stays listed: a file it placed that this one no longer
// carries is still ours to remove.
void TMainForm::KeepInstalledList() {
    // With nothing placed by this run, the list on disk is left untouched.
    if (placed_.files.empty() && placed_.folders.empty()) return;
    const std::u16string& folder = config_.InstallFolderPath;
    // A missing or unreadable list starts empty, so this run's entries are still saved.
    InstalledList list = ReadInstalledList(ports_.files, folder).value_or(InstalledList{});
    MergeInstalledList(list, placed_);
    if (!SaveInstalledList(ports_.files, folder, list)) {
        system_.Trace(u"***** Save installed list FAIL! " + folder + kInstalledListFileName +
                      u" *****\n");
    }
}

// The finished message follows every return of Install, including a cancel, a failure and a
// still-active driver; the thread's own result is always 0.
uint32_t TMainForm::InstallThread() {
    Install();
    ports_.clock.Sleep(kFinishDelayMs);
    reporter_.Post({kWmSetupFinished, 0});
    return 0;
}

void TMainForm::PostProgress(uint32_t position) { reporter_.Post({kWmSetupProgress, position}); }

bool TMainForm::BeginStep(uint32_t step) {
    // One digit character, u'0' + step, so step 6 gives "6"; this holds only for steps 1 to 9.
    const std::u16string number(1, static_cast<char16_t>(u'0' + step));
    if (reporter_.CancelRequested()) {
        system_.Trace(u"===== Install cancelled before STEP" + number + u" =====\n");
        // The list is saved here, so what earlier steps placed stays removable after a cancel.
        installCancelled_.store(true);
        KeepInstalledList();
        return false;
    }
    system_.Trace(u"===== Install STEP" + number + u" =====\n");
    return true;
}

void TMainForm::ShowInstallMessage(const std::u16string& text) {
    // The log holds what the user was shown, on one line.
    std::u16string line = text;
    // Only the trace copy is flattened; the box shows the text with its line breaks.
    for (char16_t& c : line) {
        if (c == u'\n') c = u' ';
    }
    system_.Trace(u"***** " + std::u16string(kInstallCaption) + u": " + line + u" *****\n");
    reporter_.ShowMessage(text, kInstallCaption);
}

std::u16string TMainForm::FailureHelp() const {
    // A driver still active replaces any step's help; steps with no help text give an empty
    // string, and StepFailed then shows the box alone.
    if (driverStillActive_.load()) return Caption(SetupLabel::kWarning1);
    switch (failedStep_.load()) {
        case 1:
            return Text(SetupLabel::kStepFailed1);
        case 2:
            return Text(SetupLabel::kStepFailed2);
        case 3:
            return Text(SetupLabel::kStepFailed3);
        case 4:
            return Text(SetupLabel::kStepFailed4);
        case 8:
            return Text(SetupLabel::kStepFailed8);
    }
    return {};
}

// The step's code is the system's text and stays as it was; what failed and what to do follow.
void TMainForm::StepFailed(uint32_t step, const std::u16string& failureText) {
    // Stored first, because FailureHelp reads it.
    failedStep_.store(step);
    const std::u16string help = FailureHelp();
    // Step 8 shows the code 6 of its update.
    const std::u16string box = failureText + StepCode(step == 8 ? 6 : step);
    ShowInstallMessage(help.empty() ? box : box + u"\n" + help);
}

DeviceSelection TMainForm::UsbSelection() const {
    return DeviceSelection{kMediaClassGuid, kExtensionHardwareIdPattern, usbMatcher_};
}

bool TMainForm::ControlDeviceOpens() {
    // Opened only to see that it opens.
    return static_cast<bool>(OwnedIoHandle(ports_.io, ports_.io.Open(kDriverControlDevicePath)));
}

void TMainForm::Install() {
    TraceMethod(system_, u"TMainForm::Install");
    // Panels are asked to end first, so their program file is free when step 3 writes it.
    CloseRunningPanels(ports_.processes, ports_.clock, system_, AppProgramPath());

    // A service takes control codes only while it runs, so the start request comes before the user
    // control code and the stop follows.
    ControlDeviceService(ports_.services, ports_.clock, kDeviceServiceName, kServiceStartRequest);
    ControlDeviceService(ports_.services, ports_.clock, kDeviceServiceName, kServiceUserControl);
    ControlDeviceService(ports_.services, ports_.clock, kDeviceServiceName, kServiceStopRequest);

    ResetDevicesForInstall(ports_.devices, UsbSelection(), kFilterDriverName);

    // If the control device still opens after the reset, the old driver is loaded: no step runs,
    // InstallSucceeded stays 0 and only the warning is shown.
    if (ControlDeviceOpens()) {
        driverStillActive_.store(true);
        ShowInstallMessage(Caption(SetupLabel::kWarning1));
        return;
    }
    PostProgress(1);

    const std::u16string failureText = Caption(SetupLabel::kWarning2);
    using Step = uint32_t (TMainForm::*)();
    // Position in the table is the step number: Install_FilterDriver is 1 and Copy_DataFiles is 5.
    constexpr Step kSteps[] = {&TMainForm::Install_FilterDriver, &TMainForm::Install_Service,
                               &TMainForm::Install_Application, &TMainForm::Install_Uninstaller,
                               &TMainForm::Copy_DataFiles};
    uint32_t step = 1;
    for (const Step run : kSteps) {
        if (!BeginStep(step)) return;
        if ((this->*run)() != kStepDone) {
            KeepInstalledList();
            StepFailed(step, failureText);
            return;
        }
        ++step;
    }

    if (!BeginStep(6)) return;
    // The manual is a convenience: without it the installation is still whole.
    static_cast<void>(Copy_UserManual());
    // Before step 8, which may wait on the update for as long as it takes.
    KeepInstalledList();

    if (!BeginStep(7)) return;
    ports_.clock.Sleep(kDeviceSettleMs);
    // Whether the filter runs is what counts, and is checked right after.
    static_cast<void>(RestartMatchingDevices(ports_.devices, UsbSelection()));
    // Only when FindMatchingDevice returns 1 and the control device stays closed is a restart
    // asked for; the run still goes on and can succeed.
    if (FindMatchingDevice(ports_.devices, UsbSelection()) == 1 && !ControlDeviceOpens()) {
        restartNeeded_.store(true);
        ShowInstallMessage(Caption(SetupLabel::kWarning3));
    }

    if (!BeginStep(8)) return;
    // The list was already saved before step 7, so this failure path does not save it again.
    if (Install_KB3033929() != kStepDone) {
        StepFailed(8, failureText);
        return;
    }

    // Reached only after all eight steps, so InstallSucceeded is 1 only for a full run.
    installSucceeded_.store(1);
    PostProgress(100);
    reporter_.Beep(500, 100);
}

}  // namespace tonedeck
