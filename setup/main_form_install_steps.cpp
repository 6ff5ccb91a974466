/*
 * Holds the individual install steps that the sequence calls in order. Each step takes its payload
 * by type name and id, writes it under the native system folder or the install folder, posts a
 * progress position, and returns kStepDone or a code of its own. Steps 1 to 5 post 10 to 90 in
 * order. The driver, service and update-installer work runs while RedirectionOff is held. Each
 * program and data file written into the install folder is passed to RecordPlaced before or after
 * its write, so KeepInstalledList can list it for removal. Install_KB3033929 writes the update
 * package, runs Windows' update installer on it and removes the package again.
 */
#include "common/profile_document.h"
#include "common/profile_io.h"
#include "common/system_helpers.h"
#include "setup/device_setup.h"
#include "setup/main_form.h"
#include "setup/panel_exit.h"
#include "setup/payload_files.h"
#include "setup/redirection_off.h"
#include "setup/service_control.h"
#include "setup/setup_trace.h"
#include "setup/update_package.h"

namespace tonedeck {

namespace {

// The 32/64 pairs are chosen by facts_.is64BitWindows; the others serve both.
constexpr uint16_t kDriver32Id = 102;
constexpr uint16_t kDriver64Id = 103;
constexpr uint16_t kService32Id = 105;
constexpr uint16_t kService64Id = 106;
constexpr uint16_t kAppId = 107;
constexpr uint16_t kUninstallerId = 108;
constexpr uint16_t kWindowPatchId = 110;

}  // namespace

uint32_t TMainForm::Install_FilterDriver() {
    TraceMethod(system_, u"TMainForm::Install_FilterDriver");
    // The service key comes before the file; a failure here leaves no driver file written.
    if (CreateDriverServiceKey(ports_.registry, kFilterDriverName) != 0) return kDriverKeyFailed;
    PostProgress(10);

    RedirectionOff redirection(system_, facts_.is64BitWindows);
    const auto driver =
        LockPayload(ports_.payloads, u"DRIVER", facts_.is64BitWindows ? kDriver64Id : kDriver32Id);
    if (!driver) return kDriverPayloadMissing;
    // For a driver named X this gives SystemNativePath + "drivers\X.sys".
    const std::u16string path =
        config_.SystemNativePath + u"drivers\\" + kFilterDriverName + u".sys";
    if (WriteBufferToFile(ports_.files, path, *driver) != 0) return kDriverNotWritten;
    redirection.Revert();
    PostProgress(20);
    return kStepDone;
}

uint32_t TMainForm::Install_Service() {
    // The running service and any panels are told to stop before their program file is replaced.
    ControlDeviceService(ports_.services, ports_.clock, kDeviceServiceName, kServiceStopRequest);
    ports_.processes.BroadcastRegisteredMessage(kExitMessageName, kExitBroadcastTimeoutMs);
    PostProgress(30);

    RedirectionOff redirection(system_, facts_.is64BitWindows);
    const auto service = LockPayload(ports_.payloads, u"SERVICE",
                                     facts_.is64BitWindows ? kService64Id : kService32Id);
    if (!service) return kServicePayloadMissing;
    const std::u16string program = config_.SystemNativePath + kDeviceServiceName + u".exe";
    // The service stopped a moment ago: its process may not have let go of the file yet.
    if (WriteProgramFile(ports_.files, ports_.clock, program, *service) != 0) {
        return kServiceNotWritten;
    }
    PostProgress(40);

    // The program is named on its own and quoted in the command line, so a path with spaces
    // cannot start something else.
    OwnedProcess run(
        ports_.processes,
        ports_.processes.Create(program, u"\"" + program + u"\" /Service", kHighPriorityClass));
    if (!run) return kServiceRunNotStarted;
    // The registration run may take at most kRegistrationRunWaitMs, 100 seconds; any outcome other
    // than kEnded, a timeout included, fails the step.
    const WaitOutcome outcome = ports_.processes.Wait(run, kRegistrationRunWaitMs);
    // The process handle is released before the outcome is checked, so it is closed on both paths.
    run.Reset();
    if (outcome != WaitOutcome::kEnded) return kServiceRunTooLong;
    redirection.Revert();
    PostProgress(50);

    // The service is started only after the registration run has ended.
    ControlDeviceService(ports_.services, ports_.clock, kDeviceServiceName, kServiceStartRequest);
    PostProgress(60);
    return kStepDone;
}

uint32_t TMainForm::Install_Application() {
    const auto app = LockPayload(ports_.payloads, u"APP", kAppId);
    if (!app) return kAppPayloadMissing;
    // Its result is not checked; a folder that could not be made shows up as the write failure
    // below.
    ports_.files.CreateFolder(config_.InstallFolderPath);
    const std::u16string program = AppProgramPath();
    // Recorded before the write, so a failed write still leaves the path in the list that Install
    // saves.
    RecordPlaced(program);
    // A control panel asked to close in step 2 may still be ending and holding its file.
    if (WriteProgramFile(ports_.files, ports_.clock, program, *app) != 0) return kAppNotWritten;
    // The value is named by APPFileName and runs the quoted program with -start; its failure fails
    // the step even though the program is already written.
    if (SetRunAtLogon(ports_.registry, config_.APPFileName, u"\"" + program + u"\" -start") != 0) {
        return kRunValueFailed;
    }
    CreateShortcut(ports_.shell, ports_.files, system_, config_.ShortcutFolderName, program,
                   config_.AppShortcutName);
    PostProgress(70);
    return kStepDone;
}

uint32_t TMainForm::Install_Uninstaller() {
    const auto uninstaller = LockPayload(ports_.payloads, u"UNINSTALL", kUninstallerId);
    if (!uninstaller) return kUninstallerPayloadMissing;
    const std::u16string program = config_.InstallFolderPath + config_.UninstallFileName + u".exe";
    // Recorded before the write, as in Install_Application.
    RecordPlaced(program);
    if (WriteBufferToFile(ports_.files, program, *uninstaller) != 0) return kUninstallerNotWritten;
    CreateShortcut(ports_.shell, ports_.files, system_, config_.ShortcutFolderName, program,
                   config_.UninstallShortcutName);
    WriteUninstallEntry(ports_.registry, uninstall_);
    PostProgress(80);
    return kStepDone;
}

// Always returns kStepDone: copy and config failures are only traced. Each source folder is copied
// as a subfolder of the install folder named by its last name, for example AppDir + "Skin\" into
// InstallFolderPath + "Skin".
uint32_t TMainForm::Copy_DataFiles() {
    const std::u16string& setup = config_.AppDir;
    const std::u16string& target = config_.InstallFolderPath;
    PlacedPaths placed;
    // The data copies trace their failures and do not fail the step.
    static_cast<void>(CopyFolderTree(ports_.files, ports_.fileOps, system_,
                                     setup + config_.SkinFolderName + u"\\", target, &placed));
    ports_.fileOps.SetNormalAttributes(target);
    static_cast<void>(CopyFolderTree(ports_.files, ports_.fileOps, system_,
                                     setup + config_.LanguageFolderName + u"\\", target, &placed));
    ports_.fileOps.SetNormalAttributes(target);
    InstallConfigFile(placed);
    const std::u16string icon = target + config_.InstallIconFileName;
    // Listed before the copy, so the icon stays listed even if the copy fails.
    placed.files.push_back(icon);
    static_cast<void>(CopyOneFile(ports_.fileOps, setup + config_.InstallIconFileName, icon));
    ports_.fileOps.SetNormalAttributes(icon);
    RecordPlaced(placed);
    PostProgress(90);
    return kStepDone;
}

// The target is listed before it is read or written, so it stays listed on every failure path.
void TMainForm::InstallConfigFile(PlacedPaths& placed) {
    const std::u16string source = config_.AppDir + kAudioConfigFileName;
    const std::u16string target = config_.InstallFolderPath + kAudioConfigFileName;
    placed.files.push_back(target);
    std::vector<uint8_t> bytes;
    if (ports_.files.ReadWholeFile(source, bytes) != FileReadStatus::Ok) {
        system_.Trace(u"***** Read file FAIL! " + source + u" *****\n");
        return;
    }
    // The panel starts each account in this language; only administrators can change it here.
    ProfileDocument config(std::move(bytes), ProfileMarks::All);
    // Without a chosen language, the package's file is written back with its own default.
    if (chosenLanguage_) config.Set(u"Language", u"DefaultLanguage", *chosenLanguage_);
    if (WriteBufferToFile(ports_.files, target, config.Bytes()) != 0) {
        system_.Trace(u"***** Write file FAIL! " + target + u" *****\n");
    }
    ports_.fileOps.SetNormalAttributes(target);
}

// Copies AppDir + "Manual\<language>\" into InstallFolderPath + "Manual\<language>", because
// CopyFolderTree adds the source's last name when it differs from the target's. The shortcut
// points at the first plain file, so with language "de" and file "Guide.pdf" it points to
// InstallFolderPath + "Manual\de\Guide.pdf".
uint32_t TMainForm::Copy_UserManual() {
    // Only a language the package lists: its name is a folder the package carries.
    if (!chosenLanguage_) return kStepDone;
    const std::u16string& language = *chosenLanguage_;
    const std::u16string source = config_.AppDir + u"Manual\\" + language + u"\\";
    const std::u16string target = config_.InstallFolderPath + u"Manual\\";
    std::u16string firstFile;
    // With no plain file in the language's folder, nothing is copied and no shortcut is made.
    if (FindFirstPlainFile(ports_.files, source, firstFile) == 0) return kStepDone;
    ports_.files.CreateFolder(target);
    PlacedPaths placed;
    // The Manual folder itself is listed, besides the language folder that CopyFolderTree lists.
    placed.folders.push_back(target);
    static_cast<void>(
        CopyFolderTree(ports_.files, ports_.fileOps, system_, source, target, &placed));
    RecordPlaced(placed);
    ports_.fileOps.SetNormalAttributes(target);
    CreateShortcut(ports_.shell, ports_.files, system_, config_.ShortcutFolderName,
                   target + language + u"\\" + firstFile, config_.UserManualShortcutName);
    return kStepDone;
}

std::u16string TMainForm::UpdatePackagePath() const {
    return config_.InstallFolderPath + kUpdatePackageFileName;
}

// Each failure is traced with its own code and returns false, which leaves started at 1 in
// Install_KB3033929.
bool TMainForm::Copy_KB3033929() {
    constexpr char16_t kMethod[] = u"TMainForm::Copy_KB3033929";
    TraceMethod(system_, kMethod);
    const auto package = LockPayload(ports_.payloads, u"WindowPatch", kWindowPatchId);
    if (!package) {
        TraceFailure(system_, kMethod, 0x10000701);
        return false;
    }
    const std::u16string path = UpdatePackagePath();
    if (WriteBufferToFile(ports_.files, path, *package) != 0) {
        TraceFailure(system_, kMethod, 0x10000702);
        return false;
    }
    ports_.fileOps.SetNormalAttributes(path);
    return true;
}

// Runs Windows' update installer only on 64-bit Windows 7 with a service pack and without
// kUpdateName installed; every other system passes the step at once.
uint32_t TMainForm::Install_KB3033929() {
    if (!facts_.is64BitWindows) {
        system_.Trace(u"##### The OS is 32-Bit #####\n");
        return kStepDone;
    }
    if (!facts_.isWindows7) {
        system_.Trace(u"##### The OS is not Win7 #####\n");
        return kStepDone;
    }
    if (facts_.servicePackMajor == 0) {
        system_.Trace(u"##### The OS is Win7, but not install the service pack! #####\n");
        return kStepDone;
    }
    if (IsUpdatePackageInstalled(ports_.registry, kUpdateName)) return kStepDone;

    system_.Trace(u"***** Service pack KDB3033929 not EXIST! *****\n");
    const std::u16string warning = Caption(SetupLabel::kWarning4);
    // The warning is shown only when the language file has a text for it.
    if (!warning.empty()) ShowInstallMessage(warning);
    // Written only here, where it is run, and taken away again once the update installer ends.
    int started = 1;
    if (Copy_KB3033929()) {
        // The 64-bit update installer, not the 32-bit one this 32-bit program would be given.
        RedirectionOff redirection(system_, facts_.is64BitWindows);
        const std::u16string updateInstaller = config_.SystemNativePath + kUpdateInstallerFileName;
        started = RunAndWait(ports_.processes, ports_.clock, updateInstaller,
                             UpdateInstallerCommand(updateInstaller, UpdatePackagePath()), -1);
    }
    // The package is removed whether or not the update installer ran; a failed removal is only
    // traced.
    if (!ports_.files.DiscardFile(UpdatePackagePath())) {
        system_.Trace(u"***** Delete file FAIL! " + UpdatePackagePath() + u" *****\n");
    }
    if (started == 1) {
        TraceFailure(system_, u"TMainForm::Install_KB3033929", kUpdateNotStarted);
        return kUpdateNotStarted;
    }
    // Any result other than 1 counts as a run of the update installer, so a restart is asked for.
    restartNeeded_.store(true);
    return kStepDone;
}

}  // namespace tonedeck
