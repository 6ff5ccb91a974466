#include "setup/uninstall.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "common/audio_config.h"
#include "common/plain_name.h"
#include "common/text.h"
#include "setup/device_setup.h"
#include "setup/installed_list.h"
#include "setup/main_form.h"
#include "setup/panel_exit.h"
#include "setup/payload_files.h"
#include "setup/redirection_off.h"
#include "setup/registration.h"
#include "setup/service_control.h"
#include "setup/setup_switches.h"
#include "setup/system_facts.h"
#include "setup/update_package.h"

namespace tonedeck {

namespace {

constexpr char16_t kUninstallParentKey[] =
    u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
constexpr char16_t kUninstallEntryName[] = u"HVN16xxAudioExt";

class Remover {
  public:
    Remover(const UninstallPorts& ports, UninstallOutcome& outcome)
        : ports_(ports), outcome_(outcome) {}

    // A file that a just-ending program still holds is tried again for a while, then left to
    // the next start of Windows.
    void File(const std::u16string& path) {
        if (!ports_.files.FileExists(path)) return;
        for (int attempt = 1; attempt <= kRemoveAttempts; ++attempt) {
            if (ports_.removal.RemoveFile(path)) {
                Trace(u"##### Remove = " + path + u"\n");
                return;
            }
            if (attempt < kRemoveAttempts) ports_.clock.Sleep(kRemoveRetryMs);
        }
        Leave(path);
    }

    // Goes only when nothing is left in it; what the user put there stays.
    void EmptyFolder(const std::u16string& folder) {
        if (!ports_.files.DirectoryExists(folder)) return;
        if (ports_.removal.RemoveFolder(folder)) {
            Trace(u"##### Remove = " + folder + u"\n");
        } else if (HasLeftovers(folder)) {
            // Files of ours that go at reboot: the folder follows them.
            if (ports_.removal.RemoveAtReboot(folder)) outcome_.atReboot.push_back(folder);
        }
    }

  private:
    bool HasLeftovers(const std::u16string& folder) const {
        const std::u16string prefix = AsciiUpper(JoinPath(folder, u""));
        for (const auto& path : outcome_.atReboot) {
            if (AsciiUpper(path).starts_with(prefix)) return true;
        }
        return false;
    }

    void Leave(const std::u16string& path) {
        if (ports_.removal.RemoveAtReboot(path)) {
            Trace(u"##### Remove at reboot = " + path + u"\n");
            outcome_.atReboot.push_back(path);
        } else {
            Trace(u"***** Remove FAIL! " + path + u" *****\n");
            outcome_.left.push_back(path);
        }
    }

    void Trace(const std::u16string& line) { ports_.system.Trace(line); }

    const UninstallPorts& ports_;
    UninstallOutcome& outcome_;
};

void DeleteSubtree(Registry& registry, const std::u16string& parent, const std::u16string& name) {
    const OwnedRegistryKey key(
        registry, registry.OpenKey(RegistryRoot::kLocalMachine, parent, kKeyAllAccess));
    if (!key) return;
    registry.DeleteTree(key, name);
}

// The Run value goes only when it still starts our program.
void DeleteRunValue(Registry& registry, const std::u16string& valueName,
                    const std::u16string& program) {
    const OwnedRegistryKey key(
        registry, registry.OpenKey(RegistryRoot::kLocalMachine, kRunKey, kKeyRead | kKeySetValue));
    if (!key) return;
    const auto value = registry.QueryValue(key, valueName);
    if (value && AsciiUpper(RegistryStringText(value->data))
                     .starts_with(AsciiUpper(u"\"" + program + u"\""))) {
        registry.DeleteValue(key, valueName);
    }
}

void DeleteDeviceService(ServiceManager& services, Clock& clock) {
    ControlDeviceService(services, clock, kDeviceServiceName, kServiceStopRequest);
    const OwnedServiceHandle manager(services, services.OpenManager(kScManagerAllAccess));
    if (!manager) return;
    const OwnedServiceHandle service(
        services, services.OpenService(manager, kDeviceServiceName, kServiceAllAccess));
    if (service) services.Delete(service);
}

std::size_t Depth(const std::u16string& path) {
    return static_cast<std::size_t>(std::count(path.begin(), path.end(), u'\\'));
}

// An installation made before the installer kept its list: what this release's installer
// places there, and the folders those files lie in. Never a whole tree, since the user's own
// skins and languages live beside ours.
InstalledList WhatThisReleasePlaces(const AudioConfig& config,
                                    const std::vector<std::u16string>& shippedDataFiles) {
    InstalledList list;
    list.files = {config.APPFileName + u".exe", config.UninstallFileName + u".exe",
                  kAudioConfigFileName, config.InstallIconFileName};
    list.files.insert(list.files.end(), shippedDataFiles.begin(), shippedDataFiles.end());
    std::erase_if(list.files,
                  [](const std::u16string& name) { return !IsPlainRelativePath(name); });
    InstalledList folders;
    for (const std::u16string& file : list.files) {
        for (auto slash = file.find(u'\\'); slash != std::u16string::npos;
             slash = file.find(u'\\', slash + 1)) {
            folders.folders.push_back(file.substr(0, slash));
        }
    }
    MergeInstalledList(list, folders);
    return list;
}

bool UsableConfig(const AudioConfig& config) {
    return !config.ProgramFilesPath.empty() && !config.InstallFolderName.empty() &&
           !config.APPFileName.empty() && !config.UninstallFileName.empty() &&
           !config.SystemNativePath.empty();
}

// A full path as Windows resolves it before use: either separator, "." and ".." parts taken
// out, trailing dots and blanks of a part dropped. A final backslash stays.
std::u16string ResolvedPath(std::u16string path) {
    std::replace(path.begin(), path.end(), u'/', u'\\');
    std::vector<std::u16string> parts;
    for (std::size_t start = 0;;) {
        const std::size_t end = path.find(u'\\', start);
        std::u16string part =
            path.substr(start, end == std::u16string::npos ? std::u16string::npos : end - start);
        if (part == u"..") {
            if (parts.size() > 1) parts.pop_back();  // never above the drive
        } else if (part != u"." && !part.empty()) {
            while (part.size() > 1 && (part.back() == u'.' || part.back() == u' ')) part.pop_back();
            parts.push_back(part);
        }
        if (end == std::u16string::npos) break;
        start = end + 1;
    }
    std::u16string resolved;
    for (const std::u16string& part : parts) resolved += part + u"\\";
    return resolved;
}

// The folder to clean. A plain install folder name is under Program Files, as the installer
// puts it. An earlier installer took any name as it stood: what it wrote is taken away only
// when this uninstaller sits where that name led (the name is then no way out of its own
// folder), and never from Program Files itself or a drive's root.
std::optional<std::u16string> InstalledFolder(const AudioConfig& config,
                                              const std::u16string& uninstallerFolder) {
    if (IsPlainName(config.InstallFolderName)) return config.InstallFolderPath;
    const std::u16string resolved = ResolvedPath(config.InstallFolderPath);
    const bool deepEnough = std::count(resolved.begin(), resolved.end(), u'\\') >= 2;
    if (!deepEnough || EqualsIgnoreCase(resolved, ResolvedPath(config.ProgramFilesPath)) ||
        !EqualsIgnoreCase(resolved, ResolvedPath(uninstallerFolder))) {
        return std::nullopt;
    }
    return uninstallerFolder;
}

}  // namespace

int UninstallExitCode(UninstallResult result) {
    switch (result) {
        case UninstallResult::kRemoved:
            return kExitDone;
        case UninstallResult::kRemovedAtReboot:
            return kExitRestartNeeded;
        case UninstallResult::kIncomplete:
            return kExitFailed;
        case UninstallResult::kNotInstalled:
            return kExitNotInstalled;
    }
    return kExitFailed;
}

UninstallOutcome RunUninstall(const UninstallPorts& ports, const std::u16string& uninstallerPath,
                              bool programIs64Bit,
                              const std::vector<std::u16string>& shippedDataFiles) {
    UninstallOutcome outcome;
    ports.system.Trace(u"==> Uninstall\n");
    const bool is64BitWindows = Is64BitWindows(ports.system, programIs64Bit);
    InstallerSystemInfo system(ports.system, is64BitWindows);

    const std::u16string folder = SplitProgramPath(uninstallerPath).second;
    if (!ports.files.FileExists(folder + kAudioConfigFileName)) return outcome;
    AudioConfig config;
    LoadAudioConfig(kAudioConfigFileName, uninstallerPath, ConfigReader::Installer, ports.profiles,
                    system, config);
    if (!UsableConfig(config)) return outcome;
    const auto installed = InstalledFolder(config, folder);
    if (!installed) return outcome;

    const std::u16string& install = *installed;
    // As the installer wrote it into the Run value, the install folder's name as it stood.
    const std::u16string program = config.InstallFolderPath + config.APPFileName + u".exe";

    // Its file can go only once it has ended.
    CloseRunningPanels(ports.processes, ports.clock, ports.system, program);
    DeleteDeviceService(ports.services, ports.clock);

    if (IsPlainName(config.APPFileName))
        DeleteRunValue(ports.registry, config.APPFileName, program);
    DeleteSubtree(ports.registry, kUninstallParentKey, kUninstallEntryName);
    DeleteSubtree(ports.registry, kDriverServicesKey, kFilterDriverName);
    DeleteSubtree(ports.registry, u"SOFTWARE", kUsbGroupName);
    DeleteSubtree(ports.registry, u"SOFTWARE", kHidGroupName);

    Remover remove(ports, outcome);
    {
        RedirectionOff redirection(system, is64BitWindows);
        remove.File(config.SystemNativePath + kDeviceServiceName + u".exe");
        remove.File(config.SystemNativePath + u"drivers\\" + kFilterDriverName + u".sys");
    }
    // Earlier installers left the update package in the system folder; it now waits in the
    // install folder only while Windows' update installer runs.
    if (!config.System32BitPath.empty())
        remove.File(config.System32BitPath + kUpdatePackageFileName);
    remove.File(install + kUpdatePackageFileName);

    const InstalledList ours = ReadInstalledList(ports.files, install)
                                   .value_or(WhatThisReleasePlaces(config, shippedDataFiles));
    for (const std::u16string& file : ours.files) remove.File(install + file);
    for (const std::u16string& file : InstalledListFiles(install)) remove.File(file);
    std::vector<std::u16string> folders = ours.folders;
    std::stable_sort(folders.begin(), folders.end(),
                     [](const auto& a, const auto& b) { return Depth(a) > Depth(b); });
    for (const std::u16string& name : folders) remove.EmptyFolder(install + name);
    remove.EmptyFolder(install.substr(0, install.size() - 1));

    const std::u16string programs = ports.shell.CommonProgramsFolder();
    if (!programs.empty()) {
        // A name that is not plain could lead anywhere: such shortcuts are left.
        const bool ownFolder = !config.ShortcutFolderName.empty();
        const bool usableFolder = !ownFolder || IsPlainName(config.ShortcutFolderName);
        const std::u16string links =
            ownFolder ? JoinPath(programs, config.ShortcutFolderName) : programs;
        for (const std::u16string& name : {config.AppShortcutName, config.UninstallShortcutName,
                                           config.UserManualShortcutName}) {
            if (usableFolder && IsPlainName(name)) remove.File(JoinPath(links, name + u".lnk"));
        }
        if (ownFolder && usableFolder) remove.EmptyFolder(links);
    }

    outcome.result = !outcome.left.empty()       ? UninstallResult::kIncomplete
                     : !outcome.atReboot.empty() ? UninstallResult::kRemovedAtReboot
                                                 : UninstallResult::kRemoved;
    return outcome;
}

}  // namespace tonedeck
